/*
 * Fills a table of words from an ini file and hands them out by number; a separate formatter puts
 * a number into a word without using it as a format string.
 */
#include "scene/sys_string.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "files/ini_file.h"

namespace {
std::vector<std::string> g_words;
constexpr const char* kSection = "SysString";
}  // namespace

int32_t SysString_Load(const char* path) {
    // Cleared before the file is read, so a failed load leaves no words of the earlier table.
    g_words.clear();
    CIniFile ini;
    if (!ini.Load(path)) return 0;
    // A negative Num becomes 0 here; resize would take it as a huge size.
    const int32_t count = std::clamp(ini.GetInt(kSection, "Num", 0), 0, kSysStringMaxCount);
    g_words.resize(count);
    for (int32_t n = 0; n < count; ++n) {
        const char* value = ini.GetValue(kSection, std::to_string(n).c_str());
        // Copies by measured length, not up to a terminator. An entry without a line stays empty.
        if (value) g_words[n].assign(value, IniFile_ValueLength(value));
    }
    return 1;
}

const char* SysString_Get(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(g_words.size())) return "";
    return g_words[n].c_str();
}

int32_t SysString_Count() { return static_cast<int32_t>(g_words.size()); }

std::string SysWord_FormatNumber(const char* word, int32_t number) {
    std::string out;
    bool replaced = false;
    for (const char* p = word ? word : ""; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        // Flags and width are skipped, not applied: "%03d" with 7 gives "7". A second "%d" is
        // copied as it stands.
        const char* end = p + 1;
        while (*end && std::strchr("-+ 0#", *end)) ++end;
        while (std::isdigit(static_cast<unsigned char>(*end))) ++end;
        if (!replaced && (*end == 'd' || *end == 'i')) {
            out += std::to_string(number);
            replaced = true;
            p = end;
            continue;
        }
        out += *p;
    }
    return out;
}
