/*
 * Keeps the strings in a vector indexed by key number, filled from the ini file by LoadFile or
 * singly by SetAt, both bounded by kKeyCount. Resolve turns a script's reference into a lookup
 * through GetAt, whose pointers last only until the table next changes.
 */
#include "chara/natives/pc_string.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "files/ini_file.h"

namespace {

constexpr int32_t kKeyCount = 1000;
constexpr int32_t kValueMax = 512;
constexpr const char* kSection = "data";

}  // namespace

void CBtlPcString::LoadFile(const char* path) {
    strings_.clear();
    CIniFile ini;
    if (!path || !ini.Load(path) || !ini.HasSection(kSection)) return;
    char key[12];  // room for any int32 the format could print
    char value[kValueMax];
    int32_t largest = -1;
    // The first pass finds the size and the second stores: with only "002" and "007" filled, the
    // table gets 8 entries and the gaps stay empty.
    for (int32_t i = 0; i < kKeyCount; ++i) {
        std::snprintf(key, sizeof key, "%03d", i);
        if (ini.GetString(kSection, key, value, kValueMax) > 0) largest = i;
    }
    strings_.resize(size_t(largest + 1));
    for (int32_t i = 0; i <= largest; ++i) {
        std::snprintf(key, sizeof key, "%03d", i);
        if (ini.GetString(kSection, key, value, kValueMax) > 0) strings_[size_t(i)] = value;
    }
}

void CBtlPcString::SetAt(int32_t index, const char* text) {
    if (index < 0 || index >= kKeyCount) return;
    if (size_t(index) >= strings_.size()) strings_.resize(size_t(index) + 1);
    strings_[size_t(index)] = text ? text : "";
}

const char* CBtlPcString::GetAt(int32_t index) const {
    return index >= 0 && size_t(index) < strings_.size() ? strings_[size_t(index)].c_str() : "";
}

const char* CBtlPcString::Resolve(const char* text) const {
    // Requiring a digit here turns away "@C-1" and "@C 1", which strtol would accept.
    if (!text || text[0] != '@' || text[1] != 'C' || !std::isdigit(static_cast<unsigned char>(text[2]))) return nullptr;
    const long n = std::strtol(text + 2, nullptr, 10);
    // Comparing as long before narrowing keeps a huge number from wrapping into a valid index.
    return n < kKeyCount ? GetAt(int32_t(n)) : "";
}

std::string BtlPcString_PathFor(const char* folder) {
    std::string name = folder ? folder : "";
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
    return "./data/" + name + "/_string.txt";
}
