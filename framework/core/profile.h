// The application's profile: named sections of named string entries, kept
// in a key file under the user's configuration directory and written back
// in one piece (a new file that replaces the old one).
#pragma once

#include "gptr.h"

#include <string>
#include <string_view>
#include <vector>

class CProfile {
public:
    CProfile();

    // Where the profile of an application lives: the configuration
    // directory, then the registry key, then "<app>.ini".
    static std::string DefaultPath(std::string_view registryKey, std::string_view appName);

    // Reads the file; a missing or unreadable file, or one that is no
    // regular file (a pipe, a device), gives an empty profile.
    void Load(std::string_view path);
    // Writes the file, creating its directory; through a link to the file
    // it points to. False on failure, and for what is no regular file.
    bool Save() const;

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view def = {}) const;
    void WriteString(std::string_view section, std::string_view entry, std::string_view value);
    int GetInt(std::string_view section, std::string_view entry, int def) const;
    void WriteInt(std::string_view section, std::string_view entry, int value);
    void RemoveSection(std::string_view section);

private:
    CGKeyFilePtr m_keyFile;
    std::string m_strPath;
};

// The list of recently opened or saved documents, newest first.
class CRecentFileList {
public:
    CRecentFileList(std::string_view section, std::string_view entryFormat, int nSize);

    void Add(std::string_view fullPath);
    void ReadList(const CProfile& profile);
    void WriteList(CProfile& profile) const;

    const std::vector<std::string>& GetNames() const { return m_arrNames; }

private:
    std::string m_strSection;
    std::string m_strEntryFormat; // "%d" stands for the 1-based index
    int m_nSize;
    std::vector<std::string> m_arrNames;

    std::string EntryName(int i) const;
};
