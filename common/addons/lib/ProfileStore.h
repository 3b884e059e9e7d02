// The application profile: a small store of integers and texts by section and key,
// and the process-wide profile that the settings registry and the dialogs use.
#pragma once

#include <memory>
#include <string>

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // The integer under section and key; defaultValue when the key is absent or its
    // stored text is not a 32-bit integer.
    virtual int ReadInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;

    // The text under section and key; defaultValue when the key is absent.
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;

    // Removes the key from the section; nothing happens when it does not exist.
    virtual void RemoveKey(const std::string& section, const std::string& key) = 0;
    // Removes the section with every key in it; nothing happens when it does not exist.
    virtual void RemoveSection(const std::string& section) = 0;

    // The profile of the running program. Until one is installed it is an in-memory
    // store, so code and tests that never install one keep nothing on disk.
    static ProfileStore& Application();
    // Makes store the profile of the running program (null: a fresh in-memory one);
    // returns the one it replaces.
    static std::shared_ptr<ProfileStore> InstallApplication(std::shared_ptr<ProfileStore> store);
};
