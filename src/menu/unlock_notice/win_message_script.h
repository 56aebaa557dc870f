// The win-message script of a character, "./BattleRes/win_mes/script/
// chr%03d/winmes.txt": text in the current language's code page that starts
// with the 12 bytes "WinMesScript" and holds blocks, each opened by a label
// line ("UnlockMes00:" is the unlock notice's). A block's lines follow its
// label: "chara_type <n>" lines are skipped, a line starting "\e" ends the
// block, and every other line is one text line, cut at its first control
// character. At most six text lines are taken.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flow/win_message_texture.h"

constexpr const char* kWinMesScriptMagic = "WinMesScript";
constexpr int32_t kWinMesMaxLines = 6;

// The notice's message: where and in what fonts its lines are drawn, and the
// lines. The defaults stand until a win-message script is read.
class UnlockNoticeHolder : public CWinMessageTexture {
public:
    UnlockNoticeHolder() { ResetLayout(); }
    // Every layout value back to its default; the lines stay.
    void ResetLayout();

    std::string face;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mainHeight = 0;
    int32_t subHeight = 0;
    int32_t emphasisHeight = 0;
    int32_t emphasisOffsetY = 0;
    int32_t lineHeight = 0;
    uint32_t textColour = 0;
    uint32_t outlineColour = 0;
};

// The label of a block: prefix and number as "%s%02d:".
std::string WinMes_Label(const char* prefix, int32_t number);

// Resets the holder to its defaults with no lines and reads the file; true
// when it is a win-message script whose unlock block ended or filled six
// lines. A missing file, or one that is not such a script, leaves the
// defaults and no lines.
bool UnlockNotice_ReadWinMes(UnlockNoticeHolder& holder, const char* path);
// The block of the label in text (size bytes, not terminated) appended to
// lines (kind: the code page of the text, for double-byte pairs): true when
// "\e" ended it or six lines were taken; false when the label is missing or
// the text ends first (what was read stays).
bool UnlockNotice_ReadBlock(const char* text, uint32_t size, const char* label, int32_t kind,
                            std::vector<std::string>& lines);
