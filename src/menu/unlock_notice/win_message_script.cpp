/*
 * Reads the unlock text of a win-message script together with the position and font sizes to draw
 * it with. UnlockNotice_ReadWinMes resets the holder, checks the file's opening bytes, takes the
 * layout from the talk settings and passes the text to UnlockNotice_ReadBlock. That function uses
 * one line walker for both the search for the label and the block behind it, so reading goes on
 * where the search stopped.
 */
#include "menu/unlock_notice/win_message_script.h"

#include <cstdio>
#include <cstring>

#include "files/code_page.h"
#include "files/file_text.h"
#include "shell/settings_file.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_message_config.h"

namespace {
constexpr const char* kWinMesCharaTypeKey = "chara_type";
constexpr const char* kWinMesBlockEnd = "\\e";
constexpr const char* kWinMesUnlockPrefix = "UnlockMes";
constexpr int32_t kWinMesDefaultFontHeight = 32;
constexpr uint32_t kWinMesDefaultTextColour = 0xFFFFFFFFu;
constexpr uint32_t kWinMesDefaultOutline = 0xFF000000u;

// One line of the text at a time, without its line break.
struct WinMesLineWalker {
    const char* text;
    uint32_t size;
    uint32_t at = 0;

    // Hands out the line at `at` and moves past its break. The pointer leads into the text itself,
    // so it is good only as long as the text is. The last line may end at `size` without a break.
    bool Next(const char** line, uint32_t* length) {
        if (at >= size) return false;
        const char* start = text + at;
        const void* found = std::memchr(start, '\n', size - at);
        const uint32_t end = found ? uint32_t(static_cast<const char*>(found) - text) : size;
        *line = start;
        *length = end - at;
        // For "ab\r\n" at offset 0 the length goes from 3 to 2, and the next line starts at offset
        // 4.
        if (*length > 0 && start[*length - 1] == '\r') --*length;
        at = found ? end + 1 : size;
        return true;
    }
    bool More() const { return at < size; }
};

bool WinMesStartsWith(const char* line, uint32_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    // The length is tested first so that the compare stays inside the line.
    return length >= n && std::memcmp(line, prefix, n) == 0;
}

// The line up to its first control character; a double-byte character is
// taken whole, so its second byte never ends the line.
std::string WinMesTextLine(const char* line, uint32_t length, int32_t kind) {
    uint32_t end = 0;
    while (end < length) {
        const uint8_t c = uint8_t(line[end]);
        // A lead byte that is the line's last has no partner and is taken as a single byte.
        if (Text_IsLeadByte(kind, c) && end + 1 < length) {
            end += 2;
            continue;
        }
        // A tab ends the text too: "AB\tC" gives "AB".
        if (c < 0x20 || c == 0x7F) break;
        ++end;
    }
    return std::string(line, end);
}
}  // namespace

void UnlockNoticeHolder::ResetLayout() {
    face = "MS Gothic";
    x = y = 0;
    mainHeight = subHeight = emphasisHeight = lineHeight = kWinMesDefaultFontHeight;
    emphasisOffsetY = 0;
    textColour = kWinMesDefaultTextColour;
    outlineColour = kWinMesDefaultOutline;
}

std::string WinMes_Label(const char* prefix, int32_t number) {
    char label[64];
    std::snprintf(label, sizeof label, "%s%02d:", prefix, number);
    return label;
}

bool UnlockNotice_ReadBlock(const char* text, uint32_t size, const char* label, int32_t kind,
                            std::vector<std::string>& lines) {
    WinMesLineWalker walker{text, size};
    const char* line = nullptr;
    uint32_t length = 0;
    bool found = false;
    while (!found && walker.Next(&line, &length)) found = WinMesStartsWith(line, length, label);
    // Only the start of the line has to match, so whatever follows the label on its line is
    // ignored.
    if (!found) return false;
    int32_t counted = 0;
    while (walker.Next(&line, &length)) {
        if (WinMesStartsWith(line, length, kWinMesBlockEnd)) return true;
        if (!WinMesStartsWith(line, length, kWinMesCharaTypeKey)) {
            lines.push_back(WinMesTextLine(line, length, kind));
            // Skipped chara_type lines do not count towards the limit, but an empty line does, as
            // it is stored as an empty text.
            ++counted;
        }
        if (!walker.More()) return false;
        if (counted == kWinMesMaxLines) return true;
    }
    return false;
}

bool UnlockNotice_ReadWinMes(UnlockNoticeHolder& holder, const char* path) {
    holder.ResetLayout();
    holder.lines.clear();
    FileText file;
    if (!path || !file.Load(path)) return false;
    const uint32_t magicBytes = uint32_t(std::strlen(kWinMesScriptMagic));
    // The size is checked first because the file may be shorter than the magic.
    if (file.Size() < magicBytes || std::memcmp(file.Data(), kWinMesScriptMagic, magicBytes) != 0) return false;
    // An empty face is the font's own default face.
    holder.face.clear();
    holder.mainHeight = TalkConfig_Value(kTalkConfigWinDemo, kTalkWinDemoNormalFontH);
    holder.subHeight = TalkFontDrawInfo_Get(kTalkFontSubHeight);
    holder.emphasisHeight = TalkFontDrawInfo_Get(kTalkFontEmphasisHeight);
    holder.emphasisOffsetY = TalkFontDrawInfo_Get(kTalkFontEmphasisAddY);
    // The ruby height is part of the line step: main 30, ruby 12 and space 4 give 46.
    holder.lineHeight = holder.mainHeight + holder.subHeight + TalkFontDrawInfo_Get(kTalkFontLineSpace);
    holder.x = TalkConfig_Value(kTalkConfigWinDemo, kTalkWinDemoFontX);
    holder.y = TalkFontDrawInfo_Get(kTalkFontPosY) + TalkConfig_Value(kTalkConfigWinDemo, kTalkWinDemoFontY);
    // The label is a temporary string that lives until this call returns, so its c_str() stays
    // valid throughout.
    return UnlockNotice_ReadBlock(file.Data(), file.Size(), WinMes_Label(kWinMesUnlockPrefix, 0).c_str(),
                                  g_DisplaySettings.Language, holder.lines);
}
