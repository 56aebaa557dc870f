// String collections read from the game's text files:
// - CExStringList: strings by number from an ini file's "data" section
//   (stage and character display names);
// - CExStringKeyList: a key-to-text dictionary in 256 hash buckets, filled
//   from ini-style sections, that screens and talk files look texts up in;
// - CsvStringTable: a CSV text copied into rows of separate string cells.
// Look-ups never answer null: a missing entry reads as "".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CIniFile;

class CExStringList {
public:
    static constexpr int kMaxCount = 1000;

    // Reads keys "000" to "999" of the "data" section; a present, non-empty
    // value (at most 511 characters) becomes string n. False when the file
    // cannot be read; true with an empty list when there is no such section.
    bool Load(const char* path);
    void Clear() { m_strings.clear(); }
    int GetMaxCount() const { return kMaxCount; }
    // One past the highest number read.
    int GetCount() const { return int(m_strings.size()); }
    const char* Get(int number) const;

private:
    std::vector<std::string> m_strings;
};

uint32_t CExStringKeyList_Hash(const char* key, uint32_t length);

class CExStringKeyList {
public:
    static constexpr uint32_t kKeyMax = 512;
    static constexpr uint32_t kValueMax = 4096;

    enum AddResult : int { Add_Refused = 0, Add_Added = 1, Add_Replaced = 2 };
    // A null or empty key is refused; an existing key gets the new value.
    int Add(const char* key, const char* value);
    const char* Find(const char* key) const;
    void Clear();
    uint32_t GetCount() const;

    // Adds the "key = value" lines of the named sections of an ini text.
    // Without keep the list is cleared first. Blank, tab-indented and "//"
    // lines and lines without '=' or ',' are passed over; a key runs to the
    // first tab, '=' or ',' (at most 512 characters), a value from after the
    // first '=' or ',' and its blanks to the line end or "//" (at most 4096
    // characters); empty values are not added. 0 for a null reader, else 1.
    int LoadIniSections(CIniFile* reader, const char* const* sections, int count, bool keep);

private:
    struct Entry {
        uint32_t hash;
        std::string key;
        std::string value;
    };
    std::array<std::vector<Entry>, 256> m_buckets;
};

class CsvStringTable {
public:
    // False when the file cannot be read; the table is emptied either way.
    bool Load(const char* path);
    // Splits a zero-terminated text into rows of cells. Rows end at CR (the
    // CR and LF bytes after it are skipped); every field is a cell, an empty
    // one included, so a text ending in CR LF ends with one empty cell. A
    // quoted field drops its CR and LF bytes and reads "" as one quote; what
    // follows its closing quote up to the next ',' or CR is skipped.
    void Parse(const char* text);
    void Clear() { m_rows.clear(); }

    const char* GetCell(int row, int column) const;
    int GetRowCount() const { return int(m_rows.size()); }

private:
    std::vector<std::vector<std::string>> m_rows;
};
