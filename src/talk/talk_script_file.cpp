/*
 * Builds the paths of talk scripts and examines loaded script text. Both path builders ask the
 * registered lookup for the category's prefix and fail with an empty path when there is none.
 * TalkScript_Problem looks for bytes and line lengths that rule a file out, TalkScript_Warning for
 * unclosed tags; both report the first finding only, and an empty string means none.
 */
#include "talk/talk_script_file.h"

#include <cstdio>
#include <cstring>

namespace {
TalkPrefixLookup g_prefixLookup = nullptr;

// The category's prefix, or null when it has no talk scripts.
const char* TalkPrefix(int32_t category) {
    // Starts as an empty string, so a lookup that accepts the category without setting a prefix
    // still gives a usable one.
    const char* prefix = "";
    if (!g_prefixLookup || g_prefixLookup(category, &prefix) == 0) return nullptr;
    return prefix ? prefix : "";
}

// Empties the path so that a caller ignoring the result holds no stale one; a capacity of 0 is not
// written to.
bool Fail(char* out, size_t capacity) {
    if (capacity > 0) out[0] = 0;
    return false;
}
}  // namespace

void TalkScript_SetPrefixLookup(TalkPrefixLookup lookup) { g_prefixLookup = lookup; }

bool BuildTalkScriptPath(int32_t category, const char* character, int32_t number, int32_t group, char* out,
                         size_t capacity) {
    const char* prefix = TalkPrefix(category);
    if (!prefix) return Fail(out, capacity);
    const char* c = character ? character : "";
    // The course category comes first and ignores the group. Otherwise character "abc", prefix
    // "x_" and number 3 give "abc/x_talk_abc_03.txt" without a group and
    // "abc_02/x_talk_abc_02_03.txt" with group 2.
    if (category == kTalkCourseCategory)
        std::snprintf(out, capacity, "%s/98br/%s/%stalk_%s_%02d.txt", kTalkScriptFolder, c, prefix, c, number);
    else if (group == -1)
        std::snprintf(out, capacity, "%s/%s/%stalk_%s_%02d.txt", kTalkScriptFolder, c, prefix, c, number);
    else
        std::snprintf(out, capacity, "%s/%s_%02d/%stalk_%s_%02d_%02d.txt", kTalkScriptFolder, c, group, prefix, c,
                      group, number);
    return true;
}

bool BuildTalkScriptPathSub(int32_t category, const char* character, int32_t number, int32_t subNumber,
                            int32_t group, char* out, size_t capacity) {
    const char* prefix = TalkPrefix(category);
    if (!prefix) return Fail(out, capacity);
    const char* c = character ? character : "";
    if (category == kTalkCourseCategory)
        std::snprintf(out, capacity, "%s/98br/%s/%stalk_%s_%02d_%02d.txt", kTalkScriptFolder, c, prefix, c, number,
                      subNumber);
    else if (group == -1)
        std::snprintf(out, capacity, "%s/%s/%stalk_%s_%02d_%02d.txt", kTalkScriptFolder, c, prefix, c, number,
                      subNumber);
    else
        std::snprintf(out, capacity, "%s/%s_%02d/%stalk_%s_%02d_%02d_%02d.txt", kTalkScriptFolder, c, group, prefix,
                      c, group, number, subNumber);
    return true;
}

namespace {
// The line (from 1) of byte `at`.
size_t LineOf(const char* text, size_t at) {
    size_t line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string Described(const char* format, size_t a, size_t b, size_t c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}
}  // namespace

std::string TalkScript_Problem(const char* text, size_t size) {
    if (!text) return "it holds nothing";
    size_t lineStart = 0;
    for (size_t i = 0; i < size; ++i) {
        // Unsigned, so bytes from 0x80 up, as in double-byte characters, do not turn negative and
        // pass for control codes.
        const uint8_t b = uint8_t(text[i]);
        if (b == '\n') {
            lineStart = i + 1;
            continue;
        }
        // The line feed is handled above and not counted: 65536 bytes pass, one more fails.
        if (i - lineStart >= kTalkScriptLineLimit)
            return Described("line %zu is longer than %zu bytes", LineOf(text, i), kTalkScriptLineLimit);
        if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F)
            return Described("byte %zu (line %zu) is 0x%02zX, which is no text", i, LineOf(text, i), b);
    }
    return "";
}

std::string TalkScript_Warning(const char* text, size_t size) {
    if (!text) return "";
    for (size_t i = 0; i + 1 < size; ++i) {
        // The second byte of a double-byte character can equal '\', so the pair is skipped
        // together.
        if (IsLeadByte(uint8_t(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] != '\\' || text[i + 1] != '@') continue;
        const char* nameEnd = static_cast<const char*>(std::memchr(text + i + 2, '@', size - i - 2));
        const char* lineEnd = static_cast<const char*>(std::memchr(text + i + 2, '\n', size - i - 2));
        // A closing '@' on a later line belongs to something else.
        if (!nameEnd || (lineEnd && lineEnd < nameEnd))
            return Described("the tag at line %zu has no closing '@'", LineOf(text, i), 0);
        const size_t after = size_t(nameEnd - text) + 1;
        if (after < size && text[after] == '<' && !std::memchr(text + after, '>', size - after))
            return Described("the tag at line %zu opens an item list that no '>' closes; the rest of the script is "
                             "skipped",
                             LineOf(text, i), 0);
        // The loop's own increment then lands right behind the name: for "\@BG_IN@" at 0, after is
        // 8 and i becomes 7.
        i = after - 1;
    }
    return "";
}
