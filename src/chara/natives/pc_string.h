// A character's string table, "./data/<Folder>/_string.txt": an ini text
// whose section "data" holds the strings under the keys "000" to "999".
// Scripts refer to a string with the text "@C<n>".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CBtlPcString {
public:
    virtual ~CBtlPcString() = default;

    // Empties the table, then reads the file: the largest key with a
    // non-empty value sizes the table, and every such value is stored at its
    // index (at most 511 bytes each). A missing file or section leaves the
    // table empty.
    void LoadFile(const char* path);
    void Clear() { strings_.clear(); }
    void SetAt(int32_t index, const char* text);
    // The string at `index`; "" when absent or out of range.
    const char* GetAt(int32_t index) const;
    int32_t Count() const { return int32_t(strings_.size()); }
    // "@C<n>" with n of 0 or more gives string n ("" when out of range); any
    // other text, and a negative n, give none.
    const char* Resolve(const char* text) const;

private:
    std::vector<std::string> strings_;
};

// "./data/<Folder>/_string.txt" for a character's folder name, its first
// letter in upper case.
std::string BtlPcString_PathFor(const char* folder);
