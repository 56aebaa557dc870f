/*
 * Draws the players' plates, the in-battle name plates, the select screen's plate and the entry
 * timer's texts. What they show comes from BtlPlate_Profile, which asks the installed services
 * first and falls back on the side's player record. The plate pictures sit in holder cells per
 * side and kind, filled by PlayerPlate_LoadAll and emptied by BtlPcInfo_ReleasePlateTextures; the
 * full plates draw only once PlayerPlate_IsReady finds every cell filled. Texts go one layer above
 * their pictures.
 */
#include "battle/hud/player_plate.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "battle/hud/cockpit.h"
#include "battle/hud/score_line.h"
#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "chara/state/battle_flow_state.h"
#include "files/code_page.h"
#include "files/replace_word_list.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "systext/button_tag.h"

namespace {

// Indexed by part kind, the same index as the holder cells; number 7 of kind 0 is "fr_0007".
constexpr const char* kPartFormats[kPlatePartKinds] = {
    "./grpdat/Customize/plate/fr_%04d", "./grpdat/Customize/plate/pa_%04d", "./grpdat/Customize/plate/ch_%04d",
    "./grpdat/Customize/plate/ba_%04d"};
// The largest number that fits the four digits of the file names; a higher one can only come from
// the partPicture service.
constexpr int32_t kPartNumberMax = 9999;

constexpr uint32_t kPlateWhite = 0xFFFFFFFFu;
constexpr uint32_t kPlateRed = 0xFFFF0000u;
constexpr uint32_t kPlateYellow = 0xFFFFFF00u;
// Has no alpha byte, so it has to pass through PlateAlpha before it is drawn.
constexpr uint32_t kTitleColour = 0x50D2FFu;
constexpr uint32_t kWaitingBox = 0x96000000u;

// Where the texts of the full plate sit, from its top-left corner.
constexpr int32_t kNameCentreX = 160, kNameY = 60;
constexpr int32_t kRecordX = 280, kRecordY = 78, kScoreY = 98;
constexpr int32_t kTitleX = 256, kTitleY = 120;

// The select screen's plate: its texts' lines below its top.
constexpr int32_t kSelectNameY = 8, kSelectRecordY = 40, kSelectScoreY = 70;
constexpr int32_t kSelectPlateOffsetX = 184;
// The picture's 368 source columns are stretched to 388 on screen.
constexpr int32_t kSelectPlateWidth = 388, kSelectPlateHeight = 112, kSelectPlateSourceWidth = 368;

// The battle's name plates: the names' line and the dark band behind it,
// centred on y 101.
constexpr int32_t kNamePlateLeftX = 112, kNamePlateRightX = 1166, kNamePlateY = 91;
constexpr int32_t kNameBandPadding = 4;
constexpr uint32_t kNameBand = 0x8C000000u;
constexpr int32_t kNamePieceGap = 14;
constexpr int32_t kNamePlateLayer = 690;

// The entry timer's texts.
constexpr int32_t kTimeCentreX[kBtlSideCount] = {320, 960};
constexpr int32_t kTimeY = 8;
constexpr int32_t kWaitingLeftX = 32, kWaitingRightX = 1248, kWaitingY = 106;
constexpr int32_t kWaitingBoxHeight = 32;
constexpr int32_t kEntryTextLayer = 320;

// The arcade training plate: the player side's corner above the gauges at
// the foot of the screen, translucent over the fight.
constexpr int32_t kTrainingPlateMargin = 16;
constexpr int32_t kTrainingPlateY = 452;
constexpr int32_t kTrainingPlateAlpha = 180;
constexpr int32_t kTrainingPlateLayer = 700;
// The plate covers a lower corner of the fight: it shows while the round
// opens and fades out over the fight's first half second.
constexpr int32_t kTrainingPlateFadeFrames = 30;

BtlPlateServices g_plateServices;
// The holder cells: the pictures in use for each side and part kind, null when empty.
DxTexHandle g_parts[kBtlSideCount][kPlatePartKinds] = {};
// True while a cell's picture came from the partPicture service, which keeps ownership; such a
// picture must not be released here.
bool g_borrowed[kBtlSideCount][kPlatePartKinds] = {};
// Shared by both sides, loaded at the first select plate drawn and kept until
// BtlPcInfo_ReleasePlateTextures.
DxTexHandle g_selectPlate = nullptr;

// The playing replay's two player names as last read, and the online flag
// they were read under (-1: not read in this playback).
std::string g_plateReplayNames[kBtlSideCount];
int32_t g_plateReplayNamesFlag = -1;

bool PlateSideOk(int32_t side) { return side >= 0 && side < kBtlSideCount; }

// Replaces the colour's alpha byte. The clamp keeps an alpha such as 300 from losing its high bits
// in the shift and coming out nearly transparent.
uint32_t PlateAlpha(uint32_t rgb, int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu); }

// The 32-bit handle a record keeps for a holder cell: 0 for an empty one.
uint32_t CellHandle(int32_t side, int32_t kind) {
    // The 1 added keeps 0 free to mean empty: with four kinds, side 1 and kind 2 give 1 x 4 + 2 +
    // 1 = 7.
    return g_parts[side][kind] ? uint32_t(side * kPlatePartKinds + kind + 1) : 0;
}

// Lets a holder cell's picture go: released when the plate loaded it.
void LetGo(int32_t side, int32_t kind) {
    DxTexHandle& cell = g_parts[side][kind];
    if (!g_borrowed[side][kind]) DxTex_Release(cell);
    cell = nullptr;
    // Cleared so that a picture loaded from a file into this cell next counts as owned.
    g_borrowed[side][kind] = false;
}

DxTexHandle LoadNumbered(int32_t kind, int32_t number) {
    char path[64];
    std::snprintf(path, sizeof path, kPartFormats[kind], number);
    return DxTex_LoadFromFile(path);
}

void PlateText(int32_t x, int32_t y, const std::string& text, uint32_t colour, int32_t layer, int32_t align) {
    if (!text.empty()) SysWin_DrawFont3Text(x, y, text.c_str(), colour, layer, align);
}

// A name or title a player typed: measured and shown exactly as typed, no
// button tag or replace word read in it.
template <class Use>
auto AsTyped(Use use) {
    // Both switches are global and go to 0 afterwards whatever they held before, so calls must not
    // be nested and all drawing or measuring of typed text has to happen inside `use`.
    SysText_SetTagsOff(1);
    g_WordReplacementSwitch = 1;
    const auto result = use();
    SysText_SetTagsOff(0);
    g_WordReplacementSwitch = 0;
    return result;
}
void PlayerText(int32_t x, int32_t y, const std::string& text, uint32_t colour, int32_t layer, int32_t align) {
    AsTyped([&] {
        PlateText(x, y, text, colour, layer, align);
        // AsTyped stores what the callable returns, so it needs some value even here.
        return 0;
    });
}
// Measured under the same switches as PlayerText draws with, so the width fits what appears.
int32_t PlayerTextWidth(const std::string& text) {
    return AsTyped([&] { return SysWin_MeasureFont3Text(text.c_str()); });
}

// The waiting text's frame, in the game's code page (converted once).
const std::string& WaitingFormat() {
    // Built at the first call and kept; the %s in it is filled in by BtlEntryTimer_DrawWaiting.
    static const std::string format = [] {
        std::string text;
        CodePage_FromUtf8(CodePage_Japanese, "対戦待ち受けキャラクター：%s", text);
        return text;
    }();
    return format;
}

void DrawBoxedText(int32_t x, int32_t y, const std::string& text) {
    const int32_t width = SysWin_MeasureFont3Text(text.c_str());
    // The box reaches 4 pixels out to the left, right and top of the text, and lies one layer
    // below it.
    DrawList_AddSolidRect(nullptr, x - 4, y - 4, width + 8, kWaitingBoxHeight, kWaitingBox, kEntryTextLayer, 0);
    SysWin_DrawFont3Text(x, y, text.c_str(), kPlateWhite, kEntryTextLayer + 1, 0);
}

void PlateScoreLine(int32_t x, int32_t y, const BtlPlateProfile& profile, int32_t score, uint32_t white,
                    int32_t layer) {
    PlateText(x + kRecordX, y + kScoreY, BtlScore_FormatLine(score, 0, 0), BtlRankText_Color(profile.rankClass, white),
              layer + 1, 0);
}

}  // namespace

void BtlPlate_SetServices(const BtlPlateServices& services) { g_plateServices = services; }
const BtlPlateServices& BtlPlate_Services() { return g_plateServices; }

// Asks for the names at every call but keeps the first pair read, until the online flag changes or
// the names are forgotten. True only when both names are filled in; a single one does not count.
bool BtlPcInfo_ReplayHasPlayerData() {
    std::string names[kBtlSideCount];
    if (!Hook_Ask(g_plateServices.replayNames, false, names)) {
        // With no names to be had, the kept ones are dropped, so the next playback reads its own.
        g_plateReplayNamesFlag = -1;
        return false;
    }
    // Brought down to 0 or 1 so that it can never equal the -1 that means not read.
    const int32_t online = g_NetSession.onlineBattle != 0 ? 1 : 0;
    if (online != g_plateReplayNamesFlag) {
        for (int32_t side = 0; side < kBtlSideCount; ++side) g_plateReplayNames[side] = std::move(names[side]);
        g_plateReplayNamesFlag = online;
    }
    return !g_plateReplayNames[0].empty() && !g_plateReplayNames[1].empty();
}

void BtlPcInfo_ForgetReplayNames() { g_plateReplayNamesFlag = -1; }

// Returns a reference to the kept name, whose text changes when the names are read again; a bad
// side or unread names give an empty string.
const std::string& BtlPcInfo_ReplayPlayerName(int32_t side) {
    static const std::string none;
    return PlateSideOk(side) && g_plateReplayNamesFlag >= 0 ? g_plateReplayNames[side] : none;
}

BtlPlateProfile BtlPlate_Profile(int32_t side, int32_t chara) {
    BtlPlateProfile profile;
    if (!Hook_Ask(g_plateServices.profile, false, side, chara, &profile)) {
        // Starts over from the defaults, in case the service filled in part of the profile before
        // it declined.
        profile = BtlPlateProfile{};
        profile.name = SysWord_FormatNumber(SysString_Get(kSysStrPlayerNumber), side == 1 ? 2 : 1);
        if (PlateSideOk(side)) {
            const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
            profile.matches = record.sessionMatches;
            profile.wins = record.sessionWins;
            // Limited to nine digits before the narrowing, so the result always fits an int32_t.
            profile.score = int32_t(std::clamp<int64_t>(record.totalScore + record.battleScore, 0, 999999999));
        }
    }
    // A replay shows who played it, not who watches it.
    if (PlateSideOk(side) && BtlPcInfo_ReplayHasPlayerData()) profile.name = g_plateReplayNames[side];
    return profile;
}

// Empties the cell first, so a negative number is a way to clear it. Each attempt asks the
// partPicture service and then the files. With `fallback`, number 12 is tried first and then 0;
// number 0 itself gets one attempt, as a second would only repeat it.
bool PlayerPlate_LoadPart(int32_t side, int32_t kind, int32_t number, bool fallback) {
    if (!PlateSideOk(side) || kind < 0 || kind >= kPlatePartKinds) return false;
    LetGo(side, kind);
    if (number < 0) return false;
    DxTexHandle& cell = g_parts[side][kind];
    const int32_t tries = fallback && number != 0 ? 2 : 1;
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        const int32_t tried = attempt == 0 ? number : 0;
        if (DxTexHandle shared = g_plateServices.partPicture ? g_plateServices.partPicture(kind, tried) : nullptr) {
            cell = shared;
            g_borrowed[side][kind] = true;
            return true;
        }
        // A number too long for the file name skips the load; the cell is still null from LetGo,
        // so the loop goes on to the fallback.
        if (tried <= kPartNumberMax) cell = LoadNumbered(kind, tried);
        if (cell) return true;
    }
    return false;
}

// Does its work once per plate: a plate already marked loaded is left alone, even if some of its
// pictures were not found.
void PlayerPlate_LoadAll(BtlPlayerPlate& plate, int32_t side) {
    if (plate.plateLoaded || !PlateSideOk(side)) return;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    const BtlPlateProfile profile = BtlPlate_Profile(side, record.chara);
    for (int32_t kind = 0; kind < kPlatePartKinds; ++kind) {
        PlayerPlate_LoadPart(side, kind, profile.parts[kind], true);
        // Records the number the profile asked for, even when picture 0 took its place; the handle
        // shows only whether the cell was filled.
        plate.parts[kind] = {profile.parts[kind], CellHandle(side, kind)};
    }
    plate.plateChara = record.chara;
    plate.plateMode = profile.hidden ? 0 : 1;
    plate.plateSide = side;
    plate.plateLoaded = 1;
}

// Checks the plate's own handles as well as the holder cells, because a plate keeps its handles
// after BtlPcInfo_ReleasePlateTextures has emptied the cells.
bool PlayerPlate_IsReady(const BtlPlayerPlate& plate) {
    if (!PlateSideOk(plate.plateSide) || !plate.plateLoaded) return false;
    for (int32_t kind = 0; kind < kPlatePartKinds; ++kind)
        if (!plate.parts[kind].texture || !g_parts[plate.plateSide][kind]) return false;
    // A plate loaded while its profile was hidden asks again at each call, so it can appear once
    // the profile no longer is.
    return plate.plateMode == 1 || !BtlPlate_Profile(plate.plateSide, plate.plateChara).hidden;
}

// Draws the parts in order of kind, all on one layer and at full plate size; empty cells are
// skipped, and readiness is left to the callers to check.
void PlayerPlate_DrawParts(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    if (!PlateSideOk(plate.plateSide)) return;
    for (DxTexHandle texture : g_parts[plate.plateSide])
        if (texture)
            DrawList_AddTexRect(nullptr, texture, x, y, kPlateWidth, kPlateHeight, 0, 0, kPlateWidth, kPlateHeight,
                                PlateAlpha(kPlateWhite, alpha), 0, layer, 0);
}

void PlayerPlate_DrawOnlineBoard(const BtlPlayerPlate& plate, int32_t x, int32_t y) {
    if (!PlateSideOk(plate.plateSide) || g_NetSession.onlineBattle != 1) return;
    const bool ranked = g_NetSession.modeKind == kNetModeRanked;
    // State 1 shows the board in ranked mode only, state 2 in every mode.
    if ((g_NetSession.onlineState == 1 && ranked) || g_NetSession.onlineState == 2)
        Hook_Call(g_plateServices.onlineBoard, plate.plateSide, x, y, ranked);
}

// A hidden profile loses its name, record and score lines, while the title and the pictures are
// still drawn.
void BtlPcInfo_DrawNamePlate(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    if (!PlayerPlate_IsReady(plate)) return;
    const BtlPlateProfile profile = BtlPlate_Profile(plate.plateSide, plate.plateChara);
    const uint32_t white = PlateAlpha(kPlateWhite, alpha);
    if (!profile.hidden) {
        PlayerText(x + kNameCentreX, y + kNameY, profile.name, white, layer + 1, 1);
        // kRankNoRecord stands in for the match count when there is no record, and the line is
        // then left out.
        if (profile.matches != kRankNoRecord)
            PlateText(x + kRecordX, y + kRecordY, BtlRankText_Format(profile.matches, profile.wins), white, layer + 1, 0);
        PlateScoreLine(x, y, profile, profile.score, white, layer);
    }
    PlayerText(x + kTitleX, y + kTitleY, profile.title, PlateAlpha(kTitleColour, alpha), layer + 1, 0);
    PlayerPlate_DrawParts(plate, x, y, alpha, layer);
}

// Shows the score the caller passes in instead of the profile's, and leaves out the record and
// title lines.
void BtlPcInfo_DrawResultPlate(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t score, int32_t alpha,
                               int32_t layer) {
    if (!PlayerPlate_IsReady(plate)) return;
    const BtlPlateProfile profile = BtlPlate_Profile(plate.plateSide, plate.plateChara);
    const uint32_t white = PlateAlpha(kPlateWhite, alpha);
    PlayerText(x + kNameCentreX, y + kNameY, profile.name, white, layer + 1, 1);
    PlateScoreLine(x, y, profile, score, white, layer);
    PlayerPlate_DrawParts(plate, x, y, alpha, layer);
}

// `x` is the centre line of the texts; the picture runs from x - 184 to x + 204. A given `name`
// replaces the profile's, but the red of a marked profile still applies.
void BtlPcInfo_DrawSelectPlate(int32_t side, int32_t x, int32_t top, int32_t layer, const std::string* name) {
    if (!PlateSideOk(side)) return;
    const BtlPlateProfile profile = BtlPlate_Profile(side, g_BtlPlayerRecords[side].chara);
    const std::string& shown = name ? *name : profile.name;
    PlayerText(x, top + kSelectNameY, shown, profile.marked ? kPlateRed : kPlateWhite, layer + 1, 1);
    if (profile.matches != kRankNoRecord) {
        PlateText(x, top + kSelectRecordY, BtlRankText_Format(profile.matches, profile.wins), kPlateWhite, layer + 1, 1);
        PlateText(x, top + kSelectScoreY, BtlScore_FormatLine(profile.score, 0, 0),
                 BtlRankText_Color(profile.rankClass, kPlateWhite), layer + 1, 1);
    }
    // After a failed load the handle stays null, so the next draw tries again.
    if (!g_selectPlate) g_selectPlate = DxTex_LoadFromFile(kSelectPlatePicture);
    if (g_selectPlate)
        DrawList_AddTexRect(nullptr, g_selectPlate, x - kSelectPlateOffsetX, top, kSelectPlateWidth,
                            kSelectPlateHeight, 0, 0, kSelectPlateSourceWidth, kSelectPlateHeight, kPlateWhite, 0, layer, 0);
}

void BtlNamePlate_Draw(int32_t side) {
    if (!PlateSideOk(side)) return;
    const BtlPlateProfile profile = BtlPlate_Profile(side, g_BtlPlayerRecords[side].chara);
    if (profile.hidden || profile.name.empty()) return;
    // The name, then the title in the plates' title colour, then online the
    // other side's score line.
    struct Piece {
        std::string text;
        uint32_t colour;
        bool typed;
    };
    // The score line is shown only online and only for the side that is not the local player's;
    // otherwise its text is empty and the loops below skip the piece.
    const Piece pieces[] = {
        {profile.name, kPlateWhite, true},
        {profile.title, PlateAlpha(kTitleColour, 255), true},
        {g_NetSession.onlineBattle && side != g_NetSession.localSide ? BtlScore_FormatLine(profile.score, 0, 0) : "",
         BtlRankText_Color(profile.rankClass, kPlateWhite), false},
    };
    // Typed pieces are measured the way they are drawn; otherwise a tag in a name would shift the
    // pieces after it.
    const auto widthOf = [](const Piece& piece) {
        return piece.typed ? PlayerTextWidth(piece.text) : SysWin_MeasureFont3Text(piece.text.c_str());
    };
    // Starts one gap below zero to cancel the gap added with the first piece: widths 100 and 60
    // give -14 + 114 + 74 = 174, which is 100 + 14 + 60. The name is never empty here, so the
    // total cannot stay at -14.
    int32_t width = -kNamePieceGap;
    for (const Piece& piece : pieces)
        if (!piece.text.empty()) width += kNamePieceGap + widthOf(piece);
    // Side 1 is laid out from its right edge: a width of 174 starts at 1166 - 174 = 992, and the
    // band then covers 988 to 1170.
    int32_t x = side == 0 ? kNamePlateLeftX : kNamePlateRightX - width;
    BtlCockpit_QueueSolidRect(nullptr, x - kNameBandPadding, kBtlNameBandTop, width + 2 * kNameBandPadding,
                              kBtlNameBandHeight, kNameBand, kNamePlateLayer, 0);
    for (const Piece& piece : pieces) {
        if (piece.text.empty()) continue;
        if (piece.typed)
            PlayerText(x, kNamePlateY, piece.text, piece.colour, kNamePlateLayer + 1, 0);
        else
            PlateText(x, kNamePlateY, piece.text, piece.colour, kNamePlateLayer + 1, 0);
        x += widthOf(piece) + kNamePieceGap;
    }
}

// Plates keep their plateLoaded mark, so PlayerPlate_IsReady turns false for them and
// PlayerPlate_LoadAll passes them by until the mark is cleared.
void BtlPcInfo_ReleasePlateTextures() {
    for (int32_t side = 0; side < kBtlSideCount; ++side)
        for (int32_t kind = 0; kind < kPlatePartKinds; ++kind) LetGo(side, kind);
    DxTex_Release(g_selectPlate);
    g_selectPlate = nullptr;
}

// Red while the timer's speed level is not 0, yellow otherwise.
void BtlEntryTimer_DrawTime(const BtlEntryTimer& timer) {
    if (!PlateSideOk(timer.side)) return;
    const std::string text = BtlTime_FormatRemaining(timer.remainFrames);
    SysWin_DrawFont3Text(kTimeCentreX[timer.side], kTimeY, text.c_str(), timer.speedLevel != 0 ? kPlateRed : kPlateYellow,
                         kEntryTextLayer, 1);
}

void BtlEntryTimer_DrawWaiting(const BtlEntryTimer& timer) {
    if (!PlateSideOk(timer.side)) return;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[timer.side];
    // Nothing is announced while the side's current character is the home character itself.
    if (timer.homeChara == record.chara) return;
    const char* name = BtlCharaTbl_GetMasterName(timer.homeChara);
    char text[256];
    std::snprintf(text, sizeof text, WaitingFormat().c_str(), name ? name : "");
    const int32_t width = SysWin_MeasureFont3Text(text);
    // On side 1 the text ends at x 1248, so a longer name pushes its start to the left.
    const int32_t x = timer.side == 0 ? kWaitingLeftX : kWaitingRightX - width;
    DrawBoxedText(x, kWaitingY, text);
    // Taken for the home character, not the one now in play; the score box shares the first box's
    // left edge and starts 30 pixels lower, overlapping it by 2 so that no gap shows.
    const BtlPlateProfile profile = BtlPlate_Profile(timer.side, timer.homeChara);
    if (!profile.hidden && profile.score >= 0)
        DrawBoxedText(x, kWaitingY + kWaitingBoxHeight - 2, BtlScore_FormatLine(profile.score, 0, 0));
}

// Frame 0 gives 180, frame 15 gives 180 x 15 / 30 = 90, and frame 30 or later gives 0; a negative
// count is held at 180.
int32_t BtlPcInfo_TrainingPlateAlpha(int32_t fightFrames) {
    const int32_t left = std::clamp(kTrainingPlateFadeFrames - fightFrames, 0, kTrainingPlateFadeFrames);
    return kTrainingPlateAlpha * left / kTrainingPlateFadeFrames;
}

void BtlPcInfo_DrawTrainingInfo() {
    // Clamped because the value indexes the player records directly.
    const int32_t side = std::clamp(g_BtlModeInfo.side, 0, kBtlSideCount - 1);
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    const int32_t x = side == 0 ? kTrainingPlateMargin : kScreenWidth - kPlateWidth - kTrainingPlateMargin;
    const int32_t alpha = BtlPcInfo_TrainingPlateAlpha(g_BtlModeInfo.fightFrameCounter);
    // Only the plate fades out; the timer's texts below are drawn at every call. The plate must
    // already have been loaded, as nothing here loads it.
    if (alpha > 0) BtlPcInfo_DrawNamePlate(record.plate, x, kTrainingPlateY, alpha, kTrainingPlateLayer);
    BtlEntryTimer_DrawTime(record.entryTimer);
    BtlEntryTimer_DrawWaiting(record.entryTimer);
}
