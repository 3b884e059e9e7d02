// The QSettings profile. Sections are the settings' groups.
#include "QtProfileStore.h"

#include <QStringList>
#include <QVariant>

QtProfileStore::QtProfileStore() : _settings(QStringLiteral("Kelvane LLC"), QStringLiteral("Vellmoor")) {}

QtProfileStore::QtProfileStore(const std::string& iniPath)
    : _settings(QString::fromStdString(iniPath), QSettings::IniFormat)
{
}

QtProfileStore::~QtProfileStore() { _settings.sync(); }

int QtProfileStore::ReadInt(const std::string& section, const std::string& key, int defaultValue) const
{
    const QVariant stored = _settings.value(FullKey(section, key));
    if (!stored.isValid()) {
        return defaultValue;
    }
    // Through the text: QVariant's own conversion would cut an over-long number to 32 bits.
    bool isNumber = false;
    const int value = stored.toString().toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

void QtProfileStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    _settings.setValue(FullKey(section, key), value);
}

std::string QtProfileStore::ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const
{
    const QVariant stored = _settings.value(FullKey(section, key));
    if (!stored.isValid()) {
        return defaultValue;
    }
    // An unquoted text with commas, written into the file by hand, comes back as a list.
    if (stored.typeId() == QMetaType::QStringList) {
        return stored.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    return stored.toString().toStdString();
}

void QtProfileStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    _settings.setValue(FullKey(section, key), QString::fromStdString(value));
}

void QtProfileStore::RemoveKey(const std::string& section, const std::string& key)
{
    // An empty key would name the whole section.
    if (key.empty()) {
        return;
    }
    _settings.remove(FullKey(section, key));
}

void QtProfileStore::RemoveSection(const std::string& section)
{
    // QSettings reads an empty name as "every key of the profile".
    if (section.empty()) {
        return;
    }
    _settings.remove(QString::fromStdString(section));
}

QString QtProfileStore::FullKey(const std::string& section, const std::string& key)
{
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}
