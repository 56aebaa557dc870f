// Watch mode: what a spectator of a room battle controls while the two
// fighters play. Three switches on the spectator's pad: the fighters' input
// history (button 0, when the room's watch rule is 3), the key guide along
// the bottom (button 1, when the rule is 3 or replays can be saved) and the
// reservation of the watched match's replay (button 4, when replays can be
// saved), which the post-match flow saves for a spectator who reserved it.
// Each reservation change slides a notice in from the right edge: from
// x 1227 to 860 in 8 frames, held 60 frames, out to 1280 in 8, then off
// screen at 1285. The first two switches are kept in the game settings (as
// hide bytes), so the next watched match starts with the same choice; the
// replay options' fifth item starts a reservation reserved.
//
// Texts: "grpdat/Network/csv/watch_mode.csv", rows 0-2 the key guide (both
// features, the reservation alone, the input display alone), rows 3 and 4
// the notices (reserved, cancelled).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/pani_anime.h"

constexpr const char* kWatchModeTextFile = "grpdat/Network/csv/watch_mode.csv";
constexpr const char* kWatchModePattern = "grpdat/Network/new/network00.pat";
constexpr int32_t kWatchModeLayer = 1106;
constexpr int32_t kWatchGuideY = 600;
// The watch rule that lets a spectator see the input history.
constexpr int32_t kWatchRuleFull = 3;

enum WatchModeText : int32_t {
    kWatchGuideBoth = 0,
    kWatchGuideReservation = 1,
    kWatchGuideInputDisplay = 2,
    kWatchNoticeReserved = 3,
    kWatchNoticeCancelled = 4,
    kWatchTextCount = 5,
};

// The pad buttons of the three switches.
constexpr int32_t kWatchButtonInputDisplay = 0;
constexpr int32_t kWatchButtonKeyGuide = 1;
constexpr int32_t kWatchButtonReservation = 4;

// What watch mode reads of the game each frame.
struct WatchModeContext {
    bool spectating = false;  // see WatchMode_IsSpectating
    int32_t watchRule = 2;
    bool replaySaving = false;
};

struct WatchModeReservation {
    bool loaded = false;    // the notice's pictures are loaded for this match
    bool reserved = false;
    int32_t notice = -1;    // the text row of the notice shown, -1 none
    int32_t slideFrames = 0;
    int32_t holdFrames = 0;
    CPaniData patterns;
    CPaniData_AnimeManager animations;
    CPaniData_Anime* window0 = nullptr;
    CPaniData_Anime* window1 = nullptr;

    // Nothing loaded, nothing reserved, no notice.
    void Clear();
};

struct WatchModeState {
    bool active = false;
    bool showInputDisplay = true;
    bool showKeyGuide = true;
    WatchModeReservation reservation;
    std::vector<std::string> texts;
};
extern WatchModeState g_WatchMode;

// The game's view: the room session (mode kind 2), this machine no fighter
// (side -1) and standing at place 2-8 of the room's queue, and the room's
// overlay menu closed. The watch rule is the current room's; replay saving
// is the save data's availability.
WatchModeContext WatchMode_Context();
bool WatchMode_IsSpectating();
// The current room's watch rule (0-3).
int32_t WatchMode_RoomRule();

// Inactive, the input display shown, the reservation cleared.
void WatchMode_Reset();
// A watched match starts (nothing while active): the reservation's pictures
// and texts loaded when replays can be saved, the input display's switch
// from the settings.
void WatchMode_Start(const WatchModeContext& context);
void WatchMode_End();
// Each drawn frame of the watched battle: the switches, then the key guide
// and the notice.
void WatchMode_ReadInput(const WatchModeContext& context);
void WatchMode_Draw(const WatchModeContext& context);
// The battle frame's step: both with the game's context.
void WatchMode_FrameStep();

// Active and spectating.
bool WatchMode_Watching();
bool WatchMode_InputDisplayShown();
bool WatchMode_IsReserved();
// The text of the key guide for the context, null for none.
const char* WatchMode_GuideText(const WatchModeContext& context);
// The notice's left edge after slideFrames and holdFrames.
int32_t WatchMode_NoticeX(int32_t slideFrames, int32_t holdFrames);

// The two hide bytes of the game settings.
void WatchMode_LoadOptions();
void WatchMode_StoreOptions();
