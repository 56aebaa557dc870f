// Colours on the select screen: how many a character offers, and the clash
// rule that keeps two sides with the same fighter apart. Two choices clash
// when their colours are equal and they show the same fighter: the same
// character number, or two entries of the character table with one short
// name (one set of data and palettes, so equal colours would look alike).
#pragma once
#include <cstdint>
#include <span>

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

bool CharaSel_SameFighter(int32_t a, int32_t b);
// The colour to use for `chara` in `colour` when the choices in `taken`
// came first: the colour itself when no taken choice clashes with it, else
// the next free one counting up through the character's colours and round
// to 0 (a custom colour past them moves to 0 first). When every colour is
// taken, the colour as asked.
int32_t CharaSel_ResolveColorClash(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour);

// The side's colour; 0 for a side other than 0 and 1.
int32_t CharaSel_GetSideColor(int32_t side);
// Gives the side this colour (a negative colour keeps the side's own),
// resolved against the other side's choice; returns the colour set, -1 for
// a side other than 0 and 1.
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
