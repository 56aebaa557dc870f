// Players' names and account ids on the online screens. Both are texts that
// players chose or the store supplies, so they are always drawn in literal
// mode: a "%RED%" or "<kg_return>" in a name shows character for character.
// Measuring keeps the literal switches as they were; drawing leaves them off.
// An id often stands after the player's 32 x 32 platform mark (a cell is the
// id's width + 34), which goes into the icon draw list of the font state.
#pragma once
#include <cstdint>
#include <string>

#include "online/ui/net_player_refs.h"

constexpr uint32_t kNetNameRed = 0xFF4040u;
constexpr uint32_t kNetNameYellow = 0xFFE800u;
// Room for the 32-pixel platform icon and a 2-pixel gap before an id.
constexpr int32_t kNetIdCellExtra = 34;
constexpr int32_t kNetNameColumnWidth = 254;
constexpr int32_t kNetLargeNameHeight = 30;
// The account-id font slot chosen by the code page of font slot 0.
constexpr int32_t kNetIdFontByCodePage = 0x7FFFFFFF;
// Display names are cut to this many characters.
constexpr size_t kNetDisplayNameUnits = 20;

// The UTF-8 display name of an account as the store knows it (empty when it
// does not). The game's lookup asks the lobby client; tests hand in a table.
using NetPersonaLookup = std::string (*)(uint64_t accountId);
void NetMenu_SetPersonaLookup(NetPersonaLookup lookup);

// The display name of *id in the game's code page, cut at 20 characters;
// a null id leaves the buffer untouched. buffer holds at least 64 bytes.
void NetMenu_FormatAccountId(char* buffer, const uint64_t* id);
int32_t NetMenu_MeasureAccountId(const uint64_t* id);
int32_t NetMenu_MeasureAccountIdCell(const uint64_t* id);
int32_t NetMenu_MeasureLiteral(const char* text);
int32_t NetMenu_MeasureLiteralCell(const char* text);
int32_t NetMenu_MeasureWidestName();
int32_t NetMenu_NameColumnWidth();
// The id's display name in the record's colour; the drawn width for kinds 0
// and 1, 0 for an absent record or another kind.
int32_t NetMenu_DrawPlayerIdText(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t colour, int32_t layer);
// The same with a normal-size name longer than maxWidth pixels cut short
// with "..." so that it ends within maxWidth.
int32_t NetMenu_DrawPlayerIdTextWithin(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t colour,
                                       int32_t layer, int32_t maxWidth);
int32_t NetMenu_DrawPlayerIdAlpha(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t alpha, int32_t layer);
// Nothing unless the player is present: the platform mark at (x, y - 4),
// then the id text at (x + 34, y), both in white with the alpha (0-255).
void NetMenu_DrawPlatformIconAndId(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha, int32_t layer);
// The same 16 pixels higher.
void NetMenu_DrawPlatformIconAndIdAbove(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha,
                                        int32_t layer);
// The mark and the id ending at x, opaque, measured and drawn with the
// account-id slot of font slot 0's code page; the text channel is on slot 0
// after.
void NetMenu_DrawAccountIdRight(int32_t x, int32_t y, const NetPlayerRef& player, int32_t layer);
// The mark and the id centred on x (half the cell towards zero), with the
// font slot in force.
void NetMenu_DrawAccountIdCentred(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha, int32_t layer);
// The name in mode 0 (normal) or 1 (large, 30 pixels); an empty name draws
// the account id instead, in the same size.
void NetMenu_DrawPlayerName(int32_t x, int32_t y, int32_t mode, const NetPlayerNameRef& player, int32_t layer);
uint32_t NetMenu_PlayerIdColour(const NetPlayerIdRef& record, uint32_t colour);
uint32_t NetMenu_PlayerIdColourAlpha(const NetPlayerIdRef& record, uint32_t alpha);
void NetMenu_SetPlayerIdFont(int32_t slot);
void NetMenu_CopyNameText(char* destination, const char* source);
bool NetMenu_IsNameEmpty(const char* text);
