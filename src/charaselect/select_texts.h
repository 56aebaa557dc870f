// The select screen's and its stage select's words in the game's language, from
// "System/str_jp/CharaSelectText.csv": text n is the first cell of line n
// (lines from 0). The screen reads the table each time it opens, so a
// language changed in the options shows at once; a missing file or line
// keeps the screen's English word for it.
#pragma once
#include <cstdint>

enum CharaSelTextRow : int32_t {
    kSelTextTitle = 0,
    kSelTextLoading = 1,
    kSelTextCpu = 2,
    kSelTextChoose = 3,
    kSelTextChoosingElsewhere = 4,
    kSelTextColourKeys = 5,
    kSelTextColouringElsewhere = 6,
    kSelTextReady = 7,
    // Put before a number or a name: "colour 2", "Up / down: <music>",
    // "Your keys: <guide>".
    kSelTextColour = 8,
    kSelTextMusicKeys = 9,
    kSelTextYourKeys = 10,
    kSelTextKeys1P = 11,
    kSelTextKeys2P = 12,
    // The key guide's words.
    kSelTextMove = 13,
    kSelTextLight = 14,
    kSelTextMedium = 15,
    kSelTextHeavy = 16,
    kSelTextConfirm = 17,
    kSelTextBack = 18,
    kSelTextUp = 19,
    kSelTextLeft = 20,
    kSelTextDown = 21,
    kSelTextRight = 22,
    // The stage select's.
    kSelTextStageTitle = 23,
    kSelTextStageRandom = 24,
    kSelTextStageKeys = 25,
    // The music list's own rows.
    kSelTextStageMusic = 26,
    kSelTextRandomMusic = 27,
    kSelTextSilence = 28,
    kSelTextCount = 29,
};

constexpr const char* kCharaSelTextPath = "System/str_jp/CharaSelectText.csv";

// Reads the table again; without it every text is the English one.
void CharaSelText_Load();
// The text of a row, never null (empty outside the table's rows).
const char* CharaSelText_Get(int32_t row);
