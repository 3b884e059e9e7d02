// A profile kept in memory only: the default application profile, and the one
// tests use when they need a profile without a file.
#pragma once

#include "ProfileStore.h"

#include <map>
#include <string>

class MemoryProfileStore : public ProfileStore {
public:
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void WriteInt(const std::string& section, const std::string& key, int value) override;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    void RemoveKey(const std::string& section, const std::string& key) override;
    void RemoveSection(const std::string& section) override;

private:
    const std::string* Find(const std::string& section, const std::string& key) const;

    // Integers are kept as their decimal text, as a profile file holds them, so a
    // text written under a key reads back as an integer only when it is one.
    std::map<std::string, std::map<std::string, std::string>> _sections;
};
