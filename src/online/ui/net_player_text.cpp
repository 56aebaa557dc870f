/*
 * Turns account ids into display names and measures or draws them, alone or after a platform mark,
 * through the shared font state. An id passes through the persona lookup and the conversion to the
 * game's code page, then is coloured, cut if too wide and drawn; a stored name skips the lookup.
 * Measuring restores the literal switches, while a drawn text ends by putting the font state on
 * fixed values, so a caller sets its own font and colour again afterwards. The lookup and the id
 * font slot are file-wide settings that later calls pick up.
 */
#include "online/ui/net_player_text.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "net/lobby/lobby_client.h"
#include "online/ui/net_font.h"
#include "scene/net_platform_icon.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

namespace {
std::string StorePersonaName(uint64_t accountId) {
    const LobbyClient* client = StoreSdk_Lobby();
    return client ? client->GetFriendPersonaName(accountId) : std::string();
}

// Never null: NetMenu_SetPersonaLookup puts the store lookup back when it is given null.
NetPersonaLookup g_personaLookup = StorePersonaName;
int32_t g_idFontSlot = kNetIdFontByCodePage;

// The code-page choice is made anew on each call instead of being stored, so it follows what
// BMFont_SlotForJapanese18 returns at that moment.
int32_t IdFontSlot() { return g_idFontSlot == kNetIdFontByCodePage ? BMFont_SlotForJapanese18() : g_idFontSlot; }

// The mark stands 4 pixels above the id's line and 34 pixels before it.
constexpr int32_t kIconRise = 4;
constexpr int32_t kAboveRise = 16;

// Font slot 0's code page: Japanese keeps slot 0 for normal names, the
// other languages take slot 4.
int32_t NormalNameSlot() {
    const CBMFont* font = BMFont_Get(0);
    // A missing font counts as kind -1 and takes slot 0, like the kinds outside 1 to 8.
    const int32_t kind = font ? font->kind : -1;
    return kind >= 1 && kind <= 8 ? 4 : 0;
}

// Integer division per component, with the alpha byte kept: 0xFFFF4040 becomes 0xFF7F2020.
uint32_t Halved(uint32_t colour) {
    const uint32_t r = (colour >> 16 & 0xFF) / 2, g = (colour >> 8 & 0xFF) / 2, b = (colour & 0xFF) / 2;
    return (colour & 0xFF000000u) | r << 16 | g << 8 | b;
}

// Measures text in literal mode with the switches put back as they were.
int32_t MeasureLiteral(const char* text) {
    // No font is chosen here, so the width is that of the slot in force and a caller picks the
    // slot beforehand.
    const NetLiteralSwitches saved = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    const int32_t width = NetFont_MeasureText(text);
    NetFont_SetLiteralSwitches(saved);
    return width;
}

// What every player text leaves behind: literal mode off, white, slot 0,
// edge and system-text mode on.
void EndPlayerText() {
    NetFont_SetLiteralMode(false);
    NetFont_SetColour(0xFFFFFFFFu);
    NetFont_SetFont(0);
    NetFont_SetEdge(true);
    NetFont_SetSystemTextMode(true);
}

// Cuts the name at a character's end, with "..." after it, so that it
// measures at most maxWidth in the font in force; a name that fits stays
// whole, one whose first character does not fit leaves the dots alone, and
// a room too narrow for the dots leaves nothing.
void CutToWidth(char* name, size_t size, int32_t maxWidth) {
    // Literal mode and the font must already be set as for the draw, or the measured width would
    // not match the drawn one.
    if (NetFont_MeasureText(name) <= maxWidth) return;
    const CBMFont* font = BMFont_Get(0);
    const int32_t kind = font ? font->kind : -1;
    static constexpr char kDots[] = "...";
    std::string cut;
    std::string best = NetFont_MeasureText(kDots) <= maxWidth ? kDots : "";
    // Each pass adds one whole character and measures the prefix together with the dots, while
    // best keeps the last candidate that fitted. With 10-pixel letters, 12 pixels for the dots and
    // a maxWidth of 35, one letter gives 22, two give 32 and three give 42, so two letters and the
    // dots remain.
    for (size_t used = 0; name[used];) {
        used += Text_CharLength(kind, name + used);
        cut.assign(name, used);
        cut += kDots;
        if (NetFont_MeasureText(cut.c_str()) > maxWidth) break;
        best = cut;
    }
    // With narrow dots the cut text can hold more bytes than the name it replaces, so the copy is
    // bounded by the buffer's size.
    std::snprintf(name, size, "%s", best.c_str());
}

// The large style: 30 pixels by the slot in force, then the large slot,
// drawn with the bitmap font.
int32_t DrawLarge(int32_t x, int32_t y, const char* text, int32_t layer) {
    NetFont_SetEdge(false);
    // The size is worked out by the slot in force, so this has to come before the change to the
    // large slot.
    NetFont_SetDrawSize(kNetLargeNameHeight);
    NetFont_SetFont(BMFont_SlotForJapanese30());
    NetFont_SetSystemTextMode(false);
    const int32_t width = NetFont_DrawTaggedText(x, y, text, layer);
    // Only the scale is put back here; edge, slot and system-text mode wait for EndPlayerText,
    // which each caller must run next.
    NetFont_SetScale(100, 100);
    return width;
}
}  // namespace

void NetMenu_SetPersonaLookup(NetPersonaLookup lookup) { g_personaLookup = lookup ? lookup : StorePersonaName; }

void NetMenu_FormatAccountId(char* buffer, const uint64_t* id) {
    if (!buffer || !id) return;
    // No name is kept here: each measure or draw asks the lookup again, so a changed answer shows
    // on the next call.
    const std::string name = PersonaName_ToGameText(g_personaLookup(*id), kNetDisplayNameUnits, false);
    NetFont_CopyText(buffer, name.c_str());
}

int32_t NetMenu_MeasureAccountId(const uint64_t* id) {
    // Zeroed because NetMenu_FormatAccountId leaves the buffer alone for a null id, which then
    // measures as an empty text.
    char name[kNetTextBuffer] = {};
    NetMenu_FormatAccountId(name, id);
    return MeasureLiteral(name);
}

int32_t NetMenu_MeasureAccountIdCell(const uint64_t* id) { return NetMenu_MeasureAccountId(id) + kNetIdCellExtra; }
int32_t NetMenu_MeasureLiteral(const char* text) { return MeasureLiteral(text); }
int32_t NetMenu_MeasureLiteralCell(const char* text) { return MeasureLiteral(text) + kNetIdCellExtra; }
// A run of W stands for the widest name, so the result follows the font in force, unlike the fixed
// column width below.
int32_t NetMenu_MeasureWidestName() { return MeasureLiteral("WWWWWWWWWWWWWWWW"); }
int32_t NetMenu_NameColumnWidth() { return kNetNameColumnWidth; }

uint32_t NetMenu_PlayerIdColour(const NetPlayerIdRef& record, uint32_t colour) {
    // A flag replaces the colour but keeps its alpha, and dim is applied last: an opaque yellow
    // and dim record gives 0xFF7F7400.
    if (record.yellow)
        colour = (colour & 0xFF000000u) | kNetNameYellow;
    else if (record.red)
        colour = (colour & 0xFF000000u) | kNetNameRed;
    return record.dim ? Halved(colour) : colour;
}

uint32_t NetMenu_PlayerIdColourAlpha(const NetPlayerIdRef& record, uint32_t alpha) {
    // The shift keeps only the low eight bits of alpha; 0x80 gives 0x80FFFFFF.
    return NetMenu_PlayerIdColour(record, alpha << 24 | 0xFFFFFFu);
}

int32_t NetMenu_DrawPlayerIdText(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t colour,
                                 int32_t layer) {
    // No measured width exceeds INT32_MAX, so the name is never cut.
    return NetMenu_DrawPlayerIdTextWithin(x, y, record, colour, layer, INT32_MAX);
}

int32_t NetMenu_DrawPlayerIdTextWithin(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t colour,
                                       int32_t layer, int32_t maxWidth) {
    // Returns before the font state is touched, so the reset in EndPlayerText does not happen for
    // an absent record.
    if (!record.present) return 0;
    NetFont_SetColour(NetMenu_PlayerIdColour(record, colour));
    char name[kNetTextBuffer] = {};
    NetMenu_FormatAccountId(name, &record.accountId);
    NetFont_SetLiteralMode(true);
    NetFont_SetFont(IdFontSlot());
    // Large names are not cut; a measure here would use the id slot, not the one DrawLarge
    // selects.
    if (record.kind == kNetPlayerTextNormal) CutToWidth(name, sizeof name, maxWidth);
    int32_t width = 0;
    if (record.kind == kNetPlayerTextNormal) width = NetFont_DrawTaggedText(x, y, name, layer);
    if (record.kind == kNetPlayerTextLarge) width = DrawLarge(x, y, name, layer);
    // Reached for an unknown kind too, which draws nothing but still has the colour, literal mode
    // and slot set above.
    EndPlayerText();
    return width;
}

int32_t NetMenu_DrawPlayerIdAlpha(int32_t x, int32_t y, const NetPlayerIdRef& record, uint32_t alpha,
                                  int32_t layer) {
    return NetMenu_DrawPlayerIdText(x, y, record, alpha << 24 | 0xFFFFFFu, layer);
}

void NetMenu_DrawPlatformIconAndId(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha, int32_t layer) {
    if (!player.present) return;
    const uint32_t colour = alpha << 24 | 0xFFFFFFu;
    NetMenu_DrawPlatformIcon(g_NetFontState.iconDrawList, x, y - kIconRise, player.platformKind, player.platformType,
                             colour, layer);
    // idRef has its own present flag, so the mark can stand without a text. The record's colour
    // flags change the text only, not the mark.
    NetMenu_DrawPlayerIdText(x + kNetIdCellExtra, y, player.idRef, colour, layer);
}

void NetMenu_DrawPlatformIconAndIdAbove(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha,
                                        int32_t layer) {
    NetMenu_DrawPlatformIconAndId(x, y - kAboveRise, player, alpha, layer);
}

void NetMenu_DrawAccountIdRight(int32_t x, int32_t y, const NetPlayerRef& player, int32_t layer) {
    if (!player.present) return;
    // Set before measuring, which uses the slot in force; the draw selects its own slot through
    // IdFontSlot.
    NetFont_SetFont(BMFont_SlotForJapanese18());
    const int32_t cell = NetMenu_MeasureAccountIdCell(&player.idRef.accountId);
    // A 100-pixel name makes a cell of 134: the mark starts at x - 134, the text at x - 100, and
    // the text ends at x.
    NetMenu_DrawPlatformIconAndId(x - cell, y, player, 0xFF, layer);
    // Needed when idRef is absent: the draw then returns without EndPlayerText and the slot set
    // above would stay.
    NetFont_SetFont(0);
}

void NetMenu_DrawAccountIdCentred(int32_t x, int32_t y, const NetPlayerRef& player, uint32_t alpha, int32_t layer) {
    if (!player.present) return;
    NetMenu_DrawPlatformIconAndId(x - NetMenu_MeasureAccountIdCell(&player.idRef.accountId) / 2, y, player, alpha,
                                  layer);
}

void NetMenu_DrawPlayerName(int32_t x, int32_t y, int32_t mode, const NetPlayerNameRef& player, int32_t layer) {
    if (NetMenu_IsNameEmpty(player.name)) {
        // A copy, because the mode given here overrides the stored kind and the caller's record
        // must not change. Modes other than 1 draw the id in normal size, while a stored name is
        // drawn for modes 0 and 1 only.
        NetPlayerIdRef id = player.idRef;
        id.kind = mode == 1 ? kNetPlayerTextLarge : kNetPlayerTextNormal;
        NetMenu_DrawPlayerIdText(x, y, id, 0xFFFFFFFFu, layer);
        return;
    }
    // idRef.present is not consulted on this path; a name that is not empty is drawn with whatever
    // flags the record holds.
    uint32_t colour = player.idRef.yellow ? 0xFF000000u | kNetNameYellow
                      : player.idRef.red  ? 0xFF000000u | kNetNameRed
                                       : 0xFFFFFFFFu;
    if (player.idRef.dim) colour = Halved(colour) | 0xFF000000u;
    NetFont_SetLiteralMode(true);
    NetFont_SetColour(colour);
    // The name is at most 255 characters, whatever the record holds.
    char name[kNetTextBuffer];
    NetFont_CopyText(name, player.name);
    if (mode == 0) {
        NetFont_SetFont(NormalNameSlot());
        NetFont_SetEdge(false);
        NetFont_SetSystemTextMode(false);
        NetFont_DrawTaggedText(x, y, name, layer);
    } else if (mode == 1) {
        DrawLarge(x, y, name, layer);
    }
    EndPlayerText();
}

// Applies to ids only, as stored names do not read it. Passing kNetIdFontByCodePage brings back
// the choice by code page.
void NetMenu_SetPlayerIdFont(int32_t slot) { g_idFontSlot = slot; }

void NetMenu_CopyNameText(char* destination, const char* source) { NetFont_CopyText(destination, source); }

bool NetMenu_IsNameEmpty(const char* text) { return !text || text[0] == '\0'; }
