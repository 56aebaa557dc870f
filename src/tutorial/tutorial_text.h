// Tutorial text drawing: every tutorial text (talk pages and boxes, lesson
// titles and explanations, the menu's explanation box, the pause menu's
// lesson texts) goes through TutorialMenu_Draw. It draws 8-bit text with the
// system bitmap font (two-byte characters whole), wraps it at a width, and
// reads these escapes:
//   \@digits@   a number run         \cRRGGBB  text colour (alpha kept)
//   \cX, \cx    white                \n        new line
//   \sfNNN      inline icon NNN of the icon atlas, 18 pixels high
//   \w ... \w   a highlighted word in a frame (one frame per line it covers)
//   \ + other   that character
// CR LF is a new line; lone CR and LF are passed over; "<name>" tags of the
// font's replace-word list draw their words. An escape cut off by the end of
// the text stops there; nothing past the terminating zero is read.
//
// A closing punctuation mark from the no-line-start list (system word 126)
// right after a wrap is pulled back to the end of the line before.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kTutorialLineHeightDefault = 28;
constexpr int32_t kTutorialIconHeight = 18;
constexpr int32_t kSysStrNoLineStart = 126;

struct TutorialTextSize {
    int32_t advance = 0;  // total advance of the drawn characters
    int32_t widest = 0;   // widest line
};

// colour 0 only measures; shadowColour 0 draws no shadow (it takes the text
// colour's alpha); fade 0-255 scales every alpha. outHeight receives the
// height below the first line (the line height for a null text).
TutorialTextSize TutorialMenu_Draw(int32_t x, int32_t y, int32_t width, const char* text, uint32_t colour,
                                   uint32_t shadowColour, int32_t fade, int32_t layer, int32_t* outHeight);
TutorialTextSize TutorialText_DrawSimple(int32_t x, int32_t y, int32_t width, const char* text, uint32_t colour,
                                         int32_t fade, int32_t layer, int32_t* outHeight);
// 0 sets the default 28; returns the value set.
int32_t TutorialText_SetLineHeight(int32_t pixels);
// Number runs draw with the plain digits from now on.
void TutorialText_ClearDigitOption();
void TutorialText_SetDigitOption(bool alternate);

// The inline tag of a pad button (0 "%SQUARE%", 1 "%TRIANGLE%", 2 "%CIRCLE%",
// 3 "%CROSS%", 4 "%R1%", 5 "%L1%", 6 "%R2%", 7 "%L2%", 9 "%SELECT%",
// 10 "%R3%", 11 "%L3%"); "" for any other button.
const char* Tutorial_ButtonTagOf(int32_t padButton);
// The tag of the pad button that the local player's pad assigns to a game
// button row ("" when unassigned).
void Tutorial_GetButtonTag(int32_t row, std::string& out);
