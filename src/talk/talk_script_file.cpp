#include "talk/talk_script_file.h"

#include <cstdio>

namespace {
TalkPrefixLookup g_prefixLookup = nullptr;

// The category's prefix, or null when it has no talk scripts.
const char* TalkPrefix(int32_t category) {
    const char* prefix = "";
    if (!g_prefixLookup || g_prefixLookup(category, &prefix) == 0) return nullptr;
    return prefix ? prefix : "";
}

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
