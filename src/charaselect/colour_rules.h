// Colours on the select screen: how many a character offers, which of them
// a side has unlocked, and the clash rule that keeps two sides with the same
// fighter apart. Two choices clash
// when their colours are equal and they show the same fighter: the same
// character number, or two entries of the character table with one short
// name (one set of data and palettes, so equal colours would look alike).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The preset colours a character offers when its palette file was not read.
constexpr int32_t kCharaSelPresetColours = 10;
constexpr int32_t kCharaSelCharaMax = 64;

struct CharaSelChoice {
    int32_t chara = -1;
    int32_t color = 0;
};

// Colours the character offers (at least 1); kCharaSelPresetColours until
// the screen reads its palettes.
int32_t CharaSel_ColourCount(int32_t chara);
void CharaSel_SetColourCount(int32_t chara, int32_t count);
void CharaSel_ResetColourCounts();

// Colour numbers run 0-46: presets 0-41, then the five custom colours. The
// presets 0-9 and the custom colours are always there; preset n of 10-41 is
// there when bit n - 10 of the side's unlock mask for the character is set
// (the select services give the mask). The random cell offers 0-9.
constexpr int32_t kCharaSelColourNumbers = 47;
constexpr int32_t kCharaSelFirstLocked = 10;
constexpr int32_t kCharaSelFirstCustom = 42;
bool CharaSel_ColourAvailable(int32_t side, int32_t chara, int32_t colour);
// The colours a side can take for a character, ascending: the available ones
// among those the character offers.
std::vector<int32_t> CharaSel_ColourList(int32_t side, int32_t chara);
// An unavailable colour becomes 0.
int32_t CharaSel_CleanColour(int32_t side, int32_t chara, int32_t colour);
// Moves `places` through the side's colour list from `colour` (a colour not
// in the list counts as the first place), wrapping once: past either end by
// the list's length, and to the last place when that is still below 0.
int32_t CharaSel_StepColour(int32_t side, int32_t chara, int32_t colour, int32_t places);
// The same move through any ascending colour list.
int32_t CharaSel_StepInList(const std::vector<int32_t>& list, int32_t colour, int32_t places);

bool CharaSel_SameFighter(int32_t a, int32_t b);
// The colour to use for `chara` in `colour` when the choices in `taken`
// came first: the colour itself when no taken choice clashes with it, else
// the next free one counting up through the character's colours and round
// to 0 (a custom colour past them moves to 0 first). When every colour is
// taken, the colour as asked.
int32_t CharaSel_ResolveColorClash(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour);

// The side's colour; 0 for a side other than 0 and 1.
int32_t CharaSel_GetSideColor(int32_t side);
// Gives the side this colour (a negative colour keeps the side's own, an
// unavailable one becomes 0), resolved against the other side's choice
// through the side's colour list; returns the colour set, -1 for a side
// other than 0 and 1.
int32_t CharaSel_SetSideColor(int32_t side, int32_t colour);
// Sets the side's character and colour (resolved as above) in its select
// record and its selection slot.
void CharaSel_ApplyColor(int32_t side, int32_t chara, int32_t colour);
// The side's select record and selection slot back to no character.
void CharaSel_ResetSide(int32_t side);
// Each side without a character takes its entry of the character table's
// default list (the first entry when the list is shorter), colour 0
// resolved against the other side.
void CharaSel_SetDefaultCharas();
