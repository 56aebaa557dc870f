// Ini texts: "[Section]" headers, then "Key = value" lines.
//
// CIniFile reads a text whole through CDxFile (so packs and disk alike),
// indexes its sections once and answers queries straight from the text.
// Reading rules: a line ends at CR LF, LF or CR, and the last line may have
// no line end; blank space, line ends and "//" comments before a line's
// content are skipped; a key ends at the first tab, '=' or ','; its value
// starts after the line's first '=' or ',' and runs to the line end or "//",
// trailing blanks dropped.
// Sections and keys compare exactly; the first match wins.
//
// Opened for writing, the same object updates one key at a time in a file on
// disk (IniProfile_WriteString), as the Windows profile writer did.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // 1 when the whole file was read, 0 when it was missing or read short.
    int Load(const char* path);
    // Uses the caller's zero-terminated text, which stays the caller's.
    int Attach(const char* text);
    // Write mode: every getter returns its default, the writers work.
    int OpenForWrite(const char* path);
    void Clear();

    bool IsWriteMode() const { return m_writeMode; }
    const std::string& GetPath() const { return m_path; }

    const char* FindSection(const char* name);
    int HasSection(const char* name) { return FindSection(name) ? 1 : 0; }
    // The value's start inside the text; the section header for a null key.
    const char* GetValue(const char* section, const char* key);
    // Copies at most outLength - 1 characters; returns the count copied.
    int GetString(const char* section, const char* key, char* out, int outLength);
    int GetInt(const char* section, const char* key, int defaultValue);
    float GetFloat(const char* section, const char* key, float defaultValue);

    // Only in write mode (else 0); numbers are written as " %d".
    int WriteString(const char* section, const char* key, const char* text);
    int WriteInt(const char* section, const char* key, int value);

private:
    struct Section {
        char name[32];
        const char* start;
    };

    void ParseSections();
    const char* SearchText(const char* name) const;

    bool m_writeMode = false;
    char* m_text = nullptr;
    bool m_attached = false;
    std::string m_path;
    std::vector<Section> m_sections;
    std::string m_cachedName;
    const char* m_cachedStart = nullptr;
};

// Length of a value: up to a line end, "//" or the end, trailing spaces and
// tabs dropped.
int IniFile_ValueLength(const char* value);

// Sets one key of one section in an ini file on disk (under the user folder),
// creating the file, the section and the key as needed and keeping every other
// line as it was, line end included. Sections and keys match without regard to
// case; new lines end as the file's lines do (CR LF in a new file). The file is
// replaced whole, never left half written. False when it cannot be written.
bool IniProfile_WriteString(const std::string& path, const char* section, const char* key, const char* value);
