#include "files/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/ascii_case.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"

namespace {

// Only the first 64 characters of a key are compared.
constexpr size_t kKeyCompareLength = 64;

bool IsCommentStart(const char* p) { return p[0] == '/' && p[1] == '/'; }

// Lines end in CR LF, LF or CR alike: a settings file saved by an editor on
// Linux must read the same as one the game wrote.
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The end of p's line: its line end or the end of the text.
const char* LineEnd(const char* p) {
    while (*p && !IsLineEnd(*p)) ++p;
    return p;
}

// Passes over line ends, tabs, spaces and "//" comments before a line's content.
const char* SkipBlank(const char* p) {
    for (;;) {
        if (IsLineEnd(*p) || *p == '\t' || *p == ' ') {
            ++p;
        } else if (IsCommentStart(p)) {
            p = LineEnd(p);
        } else {
            return p;
        }
    }
}

// Editors on other systems may begin a UTF-8 text with a byte-order mark;
// it is no part of the first line, which is often a section header.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

const char* SkipBom(const char* text) {
    return std::strncmp(text, kUtf8Bom.data(), kUtf8Bom.size()) == 0 ? text + kUtf8Bom.size() : text;
}

// The start of the line after p's line, or null at the end of the text.
const char* NextLine(const char* p) {
    p = LineEnd(p);
    if (!*p) return nullptr;
    if (p[0] == '\r' && p[1] == '\n') ++p;
    return p + 1;
}

// The value's characters as a small string, so that number parsing never
// runs on into the next line.
std::string ValueText(const char* value) { return std::string(value, size_t(IniFile_ValueLength(value))); }

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One line of a file being updated, with the line end it had (empty for a
// last line without one), so that a write leaves other lines as they were.
struct TextLine {
    std::string text;
    std::string end;
};

std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        size_t next = std::min(end + 1, text.size());
        if (text.compare(end, 2, "\r\n") == 0) ++next;
        lines.push_back({text.substr(start, end - start), text.substr(end, next - end)});
        start = next;
    }
    return lines;
}

// The line end new lines take: the file's own, or CR LF for a new file.
std::string NewLineEnd(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines)
        if (!line.end.empty()) return line.end;
    return "\r\n";
}

// Puts a line in before position at, ending the line before it if that was
// the file's last line and had no line end.
void InsertLine(std::vector<TextLine>& lines, size_t at, std::string text, const std::string& end) {
    if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = end;
    lines.insert(lines.begin() + std::ptrdiff_t(at), TextLine{std::move(text), end});
}

// The section name of a "[name]" line, or nothing.
bool SectionName(std::string_view line, std::string_view& name) {
    if (line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    line = Trim(line);
    if (line.empty() || line[0] != '[') return false;
    const size_t close = line.find(']');
    name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    return true;
}

}  // namespace

int IniFile_ValueLength(const char* value) {
    const char* end = value;
    while (*end && !IsLineEnd(*end) && !IsCommentStart(end)) ++end;
    while (end > value && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return int(end - value);
}

CIniFile::~CIniFile() { Clear(); }

void CIniFile::Clear() {
    if (!m_attached) FileArchiver_FreeData(m_text);
    m_text = nullptr;
    m_attached = false;
    m_writeMode = false;
    m_sections.clear();
    m_cachedName.clear();
    m_cachedStart = nullptr;
}

int CIniFile::Load(const char* path) {
    Clear();
    CDxFile file;
    if (!file.Open(path) || !file.Read(nullptr, 0, 0) || file.GetTransferred() != file.GetSize()) return 0;
    m_text = static_cast<char*>(file.TakeData());
    m_path = path;
    ParseSections();
    return 1;
}

int CIniFile::Attach(const char* text) {
    Clear();
    m_text = const_cast<char*>(text);
    m_attached = true;
    ParseSections();
    return 1;
}

int CIniFile::OpenForWrite(const char* path) {
    Clear();
    m_path = path;
    m_writeMode = true;
    return 1;
}

void CIniFile::ParseSections() {
    if (!m_text) return;
    const char* p = SkipBlank(SkipBom(m_text));
    while (*p) {
        if (*p == '[') {
            const char* close = p + 1;
            while (*close && *close != ']' && !IsLineEnd(*close)) ++close;
            const size_t length = size_t(close - p - 1);
            if (*close == ']' && length >= 1 && length <= 31) {
                Section section{};
                std::memcpy(section.name, p + 1, length);
                section.start = p;
                m_sections.push_back(section);
            }
        }
        p = NextLine(p);
        if (!p) break;
        p = SkipBlank(p);
    }
}

const char* CIniFile::SearchText(const char* name) const {
    const size_t length = std::strlen(name);
    for (const char* p = SkipBlank(SkipBom(m_text)); *p;) {
        if (p[0] == '[' && std::strncmp(p + 1, name, length) == 0 && p[1 + length] == ']') return p;
        p = NextLine(p);
        if (!p) break;
        p = SkipBlank(p);
    }
    return nullptr;
}

const char* CIniFile::FindSection(const char* name) {
    if (!name || !m_text) return nullptr;
    if (m_cachedStart && m_cachedName == name) return m_cachedStart;
    const bool cacheable = std::strlen(name) < 32;
    const char* found = nullptr;
    for (const Section& section : m_sections) {
        if (std::strcmp(section.name, name) == 0) {
            found = section.start;
            break;
        }
    }
    if (!found) found = SearchText(name);
    if (cacheable) {
        m_cachedName = name;
        m_cachedStart = found;
    }
    return found;
}

const char* CIniFile::GetValue(const char* section, const char* key) {
    const char* p = FindSection(section);
    if (!p || !key) return p;
    const size_t keyLength = std::min(std::strlen(key), kKeyCompareLength);
    for (;;) {
        p = NextLine(p);
        if (!p) return nullptr;
        p = SkipBlank(p);
        if (!*p || *p == '[') return nullptr;
        if (*p != key[0]) continue;
        const char* end = p;
        while (*end && *end != '\t' && *end != '=' && *end != ',' && !IsLineEnd(*end) && !IsCommentStart(end)) ++end;
        while (end > p && end[-1] == ' ') --end;
        const size_t lineKeyLength = std::min(size_t(end - p), kKeyCompareLength);
        if (lineKeyLength != keyLength || std::strncmp(p, key, keyLength) != 0) continue;
        const char* separator = p;
        while (*separator && !IsLineEnd(*separator) && *separator != '=' && *separator != ',') ++separator;
        if (*separator != '=' && *separator != ',') return nullptr;
        const char* value = separator + 1;
        while (*value == ' ' || *value == '\t') ++value;
        return value;
    }
}

int CIniFile::GetString(const char* section, const char* key, char* out, int outLength) {
    if (!out || outLength <= 0) return 0;
    out[0] = '\0';
    const char* value = m_writeMode ? nullptr : GetValue(section, key);
    if (!value) return 0;
    const int length = std::min(IniFile_ValueLength(value), outLength - 1);
    std::memcpy(out, value, size_t(length));
    out[length] = '\0';
    return length;
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue) {
    const char* value = m_writeMode ? nullptr : GetValue(section, key);
    if (!value) return defaultValue;
    // atoi's reading, with out-of-range numbers held at the int limits.
    const long number = std::strtol(ValueText(value).c_str(), nullptr, 10);
    return int(std::clamp<long>(number, INT_MIN, INT_MAX));
}

float CIniFile::GetFloat(const char* section, const char* key, float defaultValue) {
    const char* value = m_writeMode ? nullptr : GetValue(section, key);
    if (!value) return defaultValue;
    return std::strtof(ValueText(value).c_str(), nullptr);
}

int CIniFile::WriteString(const char* section, const char* key, const char* text) {
    if (!m_writeMode) return 0;
    return IniProfile_WriteString(m_path, section, key, text) ? 1 : 0;
}

int CIniFile::WriteInt(const char* section, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof(text), " %d", value);
    return WriteString(section, key, text);
}

bool IniProfile_WriteString(const std::string& path, const char* section, const char* key, const char* value) {
    const std::string diskPath = DiskPath_Locate(path, DiskPathUse::Write);
    std::string content;
    // A file that is there but cannot be read is left alone rather than
    // replaced by a file holding only this key.
    if (!DiskFile_ReadWhole(diskPath, content) && DiskPath_Kind(diskPath) != DiskEntryKind::None) return false;
    std::vector<TextLine> lines = SplitLines(content);
    const std::string end = NewLineEnd(lines);
    std::string entry = std::string(key) + "=" + value;

    size_t sectionLine = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i].text, name) && EqualNoCase(name, section)) {
            sectionLine = i;
            break;
        }
    }
    if (sectionLine == lines.size()) {
        InsertLine(lines, lines.size(), "[" + std::string(section) + "]", end);
        InsertLine(lines, lines.size(), std::move(entry), end);
    } else {
        size_t insertAt = sectionLine + 1;
        bool replaced = false;
        for (size_t i = sectionLine + 1; i < lines.size(); ++i) {
            std::string_view name;
            const std::string_view line = lines[i].text;
            if (SectionName(line, name)) break;
            if (!Trim(line).empty()) insertAt = i + 1;
            const size_t equals = line.find('=');
            if (equals != std::string_view::npos && EqualNoCase(Trim(line.substr(0, equals)), key)) {
                lines[i].text = std::move(entry);
                replaced = true;
                break;
            }
        }
        if (!replaced) InsertLine(lines, insertAt, std::move(entry), end);
    }

    std::string text;
    for (const TextLine& line : lines) text += line.text + line.end;
    return DiskFile_WriteWhole(diskPath, text.data(), text.size());
}
