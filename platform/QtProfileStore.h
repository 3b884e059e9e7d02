// The application profile kept by QSettings: under the company "Kelvane LLC" and
// the program "Vellmoor" in the user's settings, or in a given INI file.
#pragma once

#include "ProfileStore.h"

#include <QSettings>
#include <QString>

#include <string>

class QtProfileStore : public ProfileStore {
public:
    // The user's profile of the program.
    QtProfileStore();
    // A profile in the INI file at iniPath (created on the first write).
    explicit QtProfileStore(const std::string& iniPath);
    ~QtProfileStore() override;

    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void WriteInt(const std::string& section, const std::string& key, int value) override;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    void RemoveKey(const std::string& section, const std::string& key) override;
    void RemoveSection(const std::string& section) override;

private:
    static QString FullKey(const std::string& section, const std::string& key);

    QSettings _settings;
};
