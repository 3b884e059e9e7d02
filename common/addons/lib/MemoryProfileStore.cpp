// The in-memory profile.
#include "MemoryProfileStore.h"

#include <charconv>

// Keeps each value as text in a map of sections, each a map of keys. Both readers go through Find
// and fall back to the caller's default when the section or key is absent; the writers create what
// is missing and replace what is there.
int MemoryProfileStore::ReadInt(const std::string& section, const std::string& key, int defaultValue) const
{
    const std::string* text = Find(section, key);
    if (text == nullptr) {
        return defaultValue;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole text must be a number that fits an int: "12x" stops at the "x" and gives the
    // default, as does an empty text.
    return error == std::errc() && stop == end ? value : defaultValue;
}

void MemoryProfileStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    _sections[section][key] = std::to_string(value);
}

std::string MemoryProfileStore::ReadString(const std::string& section, const std::string& key,
                                           const std::string& defaultValue) const
{
    const std::string* text = Find(section, key);
    return text != nullptr ? *text : defaultValue;
}

void MemoryProfileStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    _sections[section][key] = value;
}

void MemoryProfileStore::RemoveKey(const std::string& section, const std::string& key)
{
    // Looked up with find, because indexing would create an empty section just to remove a key
    // from it.
    const auto sectionEntry = _sections.find(section);
    if (sectionEntry != _sections.end()) {
        sectionEntry->second.erase(key);
    }
}

void MemoryProfileStore::RemoveSection(const std::string& section) { _sections.erase(section); }

const std::string* MemoryProfileStore::Find(const std::string& section, const std::string& key) const
{
    const auto sectionEntry = _sections.find(section);
    if (sectionEntry == _sections.end()) {
        return nullptr;
    }
    const auto keyEntry = sectionEntry->second.find(key);
    // The pointer leads into the map, so it must not be used after the key is removed.
    return keyEntry != sectionEntry->second.end() ? &keyEntry->second : nullptr;
}
