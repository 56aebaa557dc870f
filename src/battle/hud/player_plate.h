// Who is playing, drawn: the player plate (a 512 x 176 card of four
// customisable pictures, frame, panel, character and base, with the
// player's name, record, score line and title), the smaller plate of the
// select screen, and the entry timer's texts of arcade training.
//
// The plate's pictures are "./grpdat/Customize/plate/fr_%04d", "pa_%04d",
// "ch_%04d" and "ba_%04d", borrowed from the player card's tables where they
// hold the part; a part that does not load falls back to part 0000 of its
// kind. The textures live in one holder per side; the side record's
// plate keeps the part numbers and, as 32-bit handles, which holder cells
// are filled.
//
// The player card (the profiles with their names, titles, part numbers and
// records) sits above the battle and hands its profile over through
// BtlPlate_SetServices; without it a side shows its number in the system
// word of the game's language ("PLAYER 1", "PLAYER 2"), plate parts 0 and
// the record's versus session.
#pragma once
#include <cstdint>
#include <string>

#include "battle/hud/rank_text.h"
#include "chara/state/battle_side_record.h"
#include "gfx/dx_texture.h"

enum BtlPlatePartKind : int32_t {
    kPlateFrame = 0,
    kPlatePanel = 1,
    kPlateChara = 2,
    kPlateBase = 3,
    kPlatePartKinds = 4,
};
constexpr int32_t kPlateWidth = 512;
constexpr int32_t kPlateHeight = 176;
constexpr const char* kSelectPlatePicture = "./grpdat/sys_card/csel_sysplate00";

struct BtlPlateProfile {
    std::string name;
    std::string title;
    int32_t parts[kPlatePartKinds] = {};
    int32_t matches = kRankNoRecord;  // with the plate's character
    int32_t wins = 0;
    int32_t score = -1;                   // below 0: no score line
    int32_t scoreChange = 0;              // what the match just played added to the score
    int32_t rankClass = 0;
    bool hidden = false;
    bool marked = false;  // the select screen shows the name in red
};
struct BtlPlateServices {
    // The profile of a side's player for a character (none: the default).
    bool (*profile)(int32_t side, int32_t chara, BtlPlateProfile* out) = nullptr;
    // The player card's own picture of part `number` of a kind, which the
    // plate borrows instead of loading it again (none, or null: the plate
    // loads its own). A borrowed picture is never released here.
    DxTexHandle (*partPicture)(int32_t kind, int32_t number) = nullptr;
    // While a replay plays back: true, with the names its two sides were
    // recorded with (empty when the replay keeps none). False otherwise.
    bool (*replayNames)(std::string* names) = nullptr;
    // The player card's board of a side at (x, y), with its info rows or
    // without them.
    void (*onlineBoard)(int32_t side, int32_t x, int32_t y, bool rows) = nullptr;
};
void BtlPlate_SetServices(const BtlPlateServices& services);
const BtlPlateServices& BtlPlate_Services();
// A side's profile; while a replay that names both of its players plays
// back, the name is the one the replay recorded.
BtlPlateProfile BtlPlate_Profile(int32_t side, int32_t chara);
// While a replay plays back: true when it names the players of both sides
// (the names are read again when the online flag changes or a playback
// starts). False outside playback.
bool BtlPcInfo_ReplayHasPlayerData();
// A playback starts: the names are read again at the next ask.
void BtlPcInfo_ForgetReplayNames();
// The name the playing replay recorded for a side (empty without one).
const std::string& BtlPcInfo_ReplayPlayerName(int32_t side);

// Loads picture `number` of a kind into the side's holder: none for a
// negative number; part 0000 when that one does not load and fallback is
// set. True when the holder has a picture.
bool PlayerPlate_LoadPart(int32_t side, int32_t kind, int32_t number, bool fallback);
// When not yet loaded: the four pictures of the profile's parts, each with
// fallback, the side and the loaded flag.
void PlayerPlate_LoadAll(BtlPlayerPlate& plate, int32_t side);
// All four pictures present and the profile not hidden (or the plate shown
// as the own player's).
bool PlayerPlate_IsReady(const BtlPlayerPlate& plate);
// The four pictures, frame first, white with `alpha`.
void PlayerPlate_DrawParts(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t alpha, int32_t layer);
// Online, the player card's board of the plate's side at (x, y): in a
// ranked match of online state 1 with its info rows, and in online state 2
// (a room's own rule) without them. Nothing offline or in other states.
void PlayerPlate_DrawOnlineBoard(const BtlPlayerPlate& plate, int32_t x, int32_t y);
// The whole plate: name, record, score line, title and pictures.
void BtlPcInfo_DrawNamePlate(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t alpha, int32_t layer);
// The plate of the online result: the name, the score line of `score`
// and the pictures, all with `alpha`.
void BtlPcInfo_DrawResultPlate(const BtlPlayerPlate& plate, int32_t x, int32_t y, int32_t score, int32_t alpha,
                               int32_t layer);
// The select screen's plate of side `side`: its picture from `top`, centred
// on x, at `layer`, the name, record and score line over it. A given name
// stands in for the profile's (a room names its players itself).
void BtlPcInfo_DrawSelectPlate(int32_t side, int32_t x, int32_t top, int32_t layer, const std::string* name = nullptr);
// The battle's name plate of a side under its life bar: the player's name and
// title in the system font at y 91 over a dark band centred on y 101, from
// x 112 for side 0 and ending at x 1166 for side 1; online the other side's
// score line follows them.
void BtlNamePlate_Draw(int32_t side);
// The rows the name plates' band covers; online the two machines' plates
// differ there, each showing the other side's score.
constexpr int32_t kBtlNameBandHeight = 26, kBtlNameBandTop = 101 - kBtlNameBandHeight / 2;
// Lets every plate picture and the select plate go.
void BtlPcInfo_ReleasePlateTextures();

// Arcade training's texts of the side's entry timer: the time left at the
// top of its half of the screen, and the character the side waits with.
void BtlEntryTimer_DrawTime(const BtlEntryTimer& timer);
void BtlEntryTimer_DrawWaiting(const BtlEntryTimer& timer);
// The arcade training draw of the player side: its plate and its timer
// texts (the HUD draw step calls it). The plate shows while the round
// opens and fades out as the fight starts, so it never covers the fight.
void BtlPcInfo_DrawTrainingInfo();
// The plate's alpha after `fightFrames` frames of the fight.
int32_t BtlPcInfo_TrainingPlateAlpha(int32_t fightFrames);
