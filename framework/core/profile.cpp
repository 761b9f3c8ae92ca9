#include "profile.h"

#include "file.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {
std::string Str(std::string_view s) {
    return std::string(s);
}

// The whole file, or nothing when it cannot be read. Opened the way CFile
// opens, so a pipe or device at the path is refused rather than waited on.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return std::nullopt;
    try {
        std::string bytes;
        char buffer[16384];
        while (const UINT n = file.Read(buffer, sizeof buffer))
            bytes.append(buffer, n);
        return bytes;
    } catch (const CFileException&) {
        return std::nullopt;
    }
}
} // namespace

CProfile::CProfile() : m_keyFile(g_key_file_new()) {}

std::string CProfile::DefaultPath(std::string_view registryKey, std::string_view appName) {
    return (std::filesystem::path(g_get_user_config_dir()) / std::string(registryKey) /
            (std::string(appName) + ".ini"))
        .string();
}

void CProfile::Load(std::string_view path) {
    m_strPath = Str(path);
    m_keyFile.reset(g_key_file_new());
    if (const auto bytes = ReadWholeFile(m_strPath))
        g_key_file_load_from_data(m_keyFile.get(), bytes->data(), bytes->size(),
                                  G_KEY_FILE_KEEP_COMMENTS, nullptr);
}

bool CProfile::Save() const {
    if (m_strPath.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_strPath).parent_path(), ec);
    gsize nLength = 0;
    CGCharPtr data(g_key_file_to_data(m_keyFile.get(), &nLength, nullptr));
    // Through a link to the real file, which is replaced in one step; a
    // pipe or device at the path is left alone.
    try {
        AfxReplaceFile(m_strPath, std::string_view(data.get(), nLength));
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

std::string CProfile::GetString(std::string_view section, std::string_view entry,
                                std::string_view def) const {
    CGCharPtr value(
        g_key_file_get_string(m_keyFile.get(), Str(section).c_str(), Str(entry).c_str(), nullptr));
    return value ? std::string(value.get()) : Str(def);
}

void CProfile::WriteString(std::string_view section, std::string_view entry,
                           std::string_view value) {
    g_key_file_set_string(m_keyFile.get(), Str(section).c_str(), Str(entry).c_str(),
                          Str(value).c_str());
}

int CProfile::GetInt(std::string_view section, std::string_view entry, int def) const {
    CGErrorPtr error;
    const int value = g_key_file_get_integer(m_keyFile.get(), Str(section).c_str(),
                                             Str(entry).c_str(), CGErrorOut(error));
    return error ? def : value;
}

void CProfile::WriteInt(std::string_view section, std::string_view entry, int value) {
    g_key_file_set_integer(m_keyFile.get(), Str(section).c_str(), Str(entry).c_str(), value);
}

void CProfile::RemoveSection(std::string_view section) {
    g_key_file_remove_group(m_keyFile.get(), Str(section).c_str(), nullptr);
}

CRecentFileList::CRecentFileList(std::string_view section, std::string_view entryFormat, int nSize)
    : m_strSection(section), m_strEntryFormat(entryFormat), m_nSize(nSize) {}

std::string CRecentFileList::EntryName(int i) const {
    std::string name = m_strEntryFormat;
    if (auto pos = name.find("%d"); pos != std::string::npos)
        name.replace(pos, 2, std::to_string(i + 1));
    return name;
}

void CRecentFileList::Add(std::string_view fullPath) {
    std::erase(m_arrNames, Str(fullPath));
    m_arrNames.insert(m_arrNames.begin(), Str(fullPath));
    if (static_cast<int>(m_arrNames.size()) > m_nSize)
        m_arrNames.resize(m_nSize);
}

void CRecentFileList::ReadList(const CProfile& profile) {
    m_arrNames.clear();
    for (int i = 0; i < m_nSize; ++i) {
        std::string name = profile.GetString(m_strSection, EntryName(i));
        if (!name.empty() && std::ranges::find(m_arrNames, name) == m_arrNames.end())
            m_arrNames.push_back(std::move(name));
    }
}

void CRecentFileList::WriteList(CProfile& profile) const {
    profile.RemoveSection(m_strSection);
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        profile.WriteString(m_strSection, EntryName(static_cast<int>(i)), m_arrNames[i]);
}
