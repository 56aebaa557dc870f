/*
 * Runs a spectator's switches, key guide and reservation notice during a room battle, all on the
 * shared g_WatchMode. WatchMode_Start loads the texts and, when replays can be saved, the notice's
 * pictures, then marks the state active; until then input and drawing do nothing. Each
 * WatchMode_FrameStep takes one context, reads the buttons and then draws, so a press shows in the
 * same frame. A reservation press restarts two frame counters, from which the notice's position is
 * worked out.
 */
#include "online/dialogs/watch_mode.h"

#include <algorithm>

#include "battle/records/net_session_state.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "input/pad_state.h"
#include "menu/option_replay_page.h"
#include "menu/system_setting_record.h"
#include "net/rooms/room_setting.h"
#include "online/dialogs/menu_input.h"
#include "platform/os/log.h"
#include "replay/replay_save_flow.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"

WatchModeState g_WatchMode;

namespace {
constexpr uint32_t kWatchTextColour = 0xFFFFFFFFu;
constexpr int32_t kNoticeTextX = 24;
constexpr int32_t kNoticeTextY = 512;
constexpr int32_t kNoticeY = 496;
constexpr int32_t kNoticeRest = 860;
constexpr int32_t kNoticeTravel = 420;
constexpr int32_t kNoticeSlideFrames = 8;
constexpr int32_t kNoticeHoldFrames = 60;
constexpr int32_t kNoticeOffScreenX = 865 + kNoticeTravel;
// The reservation item of the replay options.
constexpr int32_t kReplayOptionReserve = 4;
// The first place of the room's queue that watches.
constexpr int32_t kFirstWatchingPlace = 2;
constexpr int32_t kLastWatchingPlace = 8;

// The window pointers came from the animation manager, so they are cleared along with it and the
// null tests in DrawNotice stay meaningful.
void ReleaseNoticePictures(WatchModeReservation& r) {
    r.animations.Release();
    r.patterns.Free();
    r.window0 = r.window1 = nullptr;
}

void LoadWatchTexts() {
    // Sized before the file is opened, so a failed load or a missing cell leaves an empty string
    // in that row and not a missing row.
    g_WatchMode.texts.assign(kWatchTextCount, std::string());
    FileText file;
    if (!file.Load(kWatchModeTextFile)) return;
    CsvCellTable cells(file.Data(), file.Size());
    for (int32_t row = 0; row < kWatchTextCount; ++row)
        if (const char* text = cells.GetCell(0, uint32_t(row))) g_WatchMode.texts[size_t(row)] = text;
}

// Gives null for row -1, which is how DrawNotice knows there is no notice, and for any row before
// the texts are loaded. The pointer belongs to the texts vector and is lost when that is filled
// again.
const char* WatchText(int32_t row) {
    if (row < 0 || size_t(row) >= g_WatchMode.texts.size()) return nullptr;
    return g_WatchMode.texts[size_t(row)].c_str();
}

void LoadReservation(WatchModeReservation& r) {
    // The option can only switch the reservation on; a zero byte leaves the flag as it was.
    if (ReplayOptions_Bytes()[kReplayOptionReserve] != 0) r.reserved = true;
    r.loaded = true;
    r.patterns.Free();
    r.patterns.Load(kWatchModePattern);
    r.animations.Release();
    r.window0 = PaniAnime_CreateNamed(&r.animations, &r.patterns, "Window", 1);
    PaniAnime_AddNumberedFrames("network_matchwin%03d", r.window0, 0, 1, 1);
    r.window1 = PaniAnime_CreateNamed(&r.animations, &r.patterns, "Window", 1);
    PaniAnime_AddNumberedFrames("network_matchwin%03d", r.window1, 1, 1, 1);
    // Both windows stay hidden until DrawNotice has a text to show.
    for (CPaniData_Anime* window : {r.window0, r.window1})
        if (window) window->visible = 0;
}

bool WatchButtonPressed(int32_t button) {
    // The button number becomes a one-bit mask: button 4 tests 0x10.
    PadState pad;
    PadState_GetPad(pad, NetMenuInput_OwnerPad(), 0);
    return PadState_AnyInMask(pad, 1u << button, kPadTestPressed) != 0;
}

void PlayWatchToggle(bool on) { MenuSound_Play(on ? kMenuSoundConfirm : kMenuSoundBack); }

// Advances the notice by one frame and draws it. The first 8 frames count the slide-in; from the
// ninth the slide count is held at 8 and the hold count runs instead, up to 60 + 8 + 1 = 69. The
// counters run even while there is no notice.
void DrawNotice(WatchModeReservation& r) {
    if (++r.slideFrames > kNoticeSlideFrames) {
        r.slideFrames = kNoticeSlideFrames;
        // Past the slide-out the notice stays off screen: the count stops.
        r.holdFrames = std::min(r.holdFrames + 1, kNoticeHoldFrames + kNoticeSlideFrames + 1);
    }
    const int32_t x = WatchMode_NoticeX(r.slideFrames, r.holdFrames);
    if (const char* text = WatchText(r.notice)) {
        SysWin_DrawFont3Text(x + kNoticeTextX, kNoticeTextY, text, kWatchTextColour, kWatchModeLayer);
        if (r.window0) r.window0->visible = 0;
        if (r.window1) {
            r.window1->offsetX = x;
            r.window1->offsetY = kNoticeY;
            r.window1->priority = kWatchModeLayer;
            r.window1->visible = 1;
        }
    }
    r.animations.Update();
    r.animations.Draw();
}
}  // namespace

void WatchModeReservation::Clear() {
    loaded = false;
    reserved = false;
    notice = -1;
    slideFrames = 0;
    holdFrames = 0;
    ReleaseNoticePictures(*this);
}

// The room setting's rule word that says what its spectators may see: the
// word the room creation fills from its spectators row (rule15).
int32_t WatchMode_RoomRule() { return g_NetRoomSetting.rule15; }

// An open overlay menu counts as not spectating, so the switches ignore the pad, nothing is drawn
// and the notice's counters pause until it closes.
bool WatchMode_IsSpectating() {
    const NetSessionState& s = g_NetSession;
    return s.modeKind == kNetModeRoom && s.localSide == -1 && s.roomPlace >= kFirstWatchingPlace &&
           s.roomPlace <= kLastWatchingPlace && s.roomOverlayOpen == 0;
}

WatchModeContext WatchMode_Context() {
    WatchModeContext context;
    context.spectating = WatchMode_IsSpectating();
    context.watchRule = WatchMode_RoomRule();
    context.replaySaving = ReplaySaveData_Available();
    return context;
}

void WatchMode_Reset() {
    g_WatchMode.active = false;
    g_WatchMode.showInputDisplay = true;
    g_WatchMode.reservation.Clear();
}

void WatchMode_Start(const WatchModeContext& context) {
    // A repeated call must not reload anything, or a reservation the spectator has cancelled could
    // be switched on again by the option.
    if (g_WatchMode.active) return;
    if (context.replaySaving && !g_WatchMode.reservation.loaded) LoadReservation(g_WatchMode.reservation);
    // Needed even when replays cannot be saved, because the input display's guide line is one of
    // these texts.
    LoadWatchTexts();
    g_WatchMode.active = true;
    WatchMode_LoadOptions();
}

void WatchMode_End() {
    g_WatchMode.reservation.Clear();
    WatchMode_Reset();
}

void WatchMode_LoadOptions() {
    // The setting is a hide byte, so its sense is inverted here: 0 means shown.
    g_WatchMode.showInputDisplay = SystemSetting_Live().Byte(kSetWatchHideInputDisplay) == 0;
}

void WatchMode_StoreOptions() {
    SystemSettingRecord record = SystemSetting_Live();
    record.SetByte(kSetWatchHideInputDisplay, g_WatchMode.showInputDisplay ? 0 : 1);
    record.SetByte(kSetWatchHideKeyGuide, g_WatchMode.showKeyGuide ? 0 : 1);
}

bool WatchMode_Watching() { return g_WatchMode.active && WatchMode_IsSpectating(); }

// Tests only the rule and the switch; whether anyone is watching is answered by
// WatchMode_Watching.
bool WatchMode_InputDisplayShown() {
    return WatchMode_RoomRule() == kWatchRuleFull && g_WatchMode.showInputDisplay;
}

bool WatchMode_IsReserved() { return g_WatchMode.reservation.reserved; }

void WatchMode_ReadInput(const WatchModeContext& context) {
    WatchModeState& w = g_WatchMode;
    if (!w.active || !context.spectating) return;
    const bool fullRule = context.watchRule == kWatchRuleFull;
    if (fullRule && WatchButtonPressed(kWatchButtonInputDisplay)) {
        w.showInputDisplay = !w.showInputDisplay;
        PlayWatchToggle(w.showInputDisplay);
        Log_Line("watch: the fighters' input history is %s", w.showInputDisplay ? "shown" : "hidden");
        WatchMode_StoreOptions();
    }
    // The same condition under which WatchMode_GuideText has a line to give, so the button does
    // nothing when there is no guide to show or hide.
    if ((fullRule || context.replaySaving) && WatchButtonPressed(kWatchButtonKeyGuide)) {
        w.showKeyGuide = !w.showKeyGuide;
        PlayWatchToggle(w.showKeyGuide);
        Log_Line("watch: the key guide is %s", w.showKeyGuide ? "shown" : "hidden");
        WatchMode_StoreOptions();
    }
    WatchModeReservation& r = w.reservation;
    // If saving becomes possible only after WatchMode_Start, the pictures are not loaded and this
    // button stays without effect for the match.
    if (context.replaySaving && r.loaded && WatchButtonPressed(kWatchButtonReservation)) {
        r.reserved = !r.reserved;
        PlayWatchToggle(r.reserved);
        Log_Line("watch: the match's replay is %s", r.reserved ? "reserved" : "no longer reserved");
        // Both counters restart, since they may already have run to their ends; otherwise the new
        // notice would appear part way through or off screen.
        r.slideFrames = 0;
        r.holdFrames = 0;
        r.notice = r.reserved ? kWatchNoticeReserved : kWatchNoticeCancelled;
    }
}

// Saving with rule 3 gives row 0, saving with another rule row 1, rule 3 alone row 2, and neither
// gives null.
const char* WatchMode_GuideText(const WatchModeContext& context) {
    const bool fullRule = context.watchRule == kWatchRuleFull;
    if (context.replaySaving) return WatchText(fullRule ? kWatchGuideBoth : kWatchGuideReservation);
    return fullRule ? WatchText(kWatchGuideInputDisplay) : nullptr;
}

// Expects slideFrames from 0 to 8. Multiplying before dividing keeps the steps even in whole
// numbers: slide 1 gives 860 + 7 * 420 / 8 = 1227, and hold 61 gives 860 + 420 / 8 = 912.
int32_t WatchMode_NoticeX(int32_t slideFrames, int32_t holdFrames) {
    if (holdFrames <= kNoticeHoldFrames) return kNoticeRest + (kNoticeSlideFrames - slideFrames) * kNoticeTravel / kNoticeSlideFrames;
    if (holdFrames <= kNoticeHoldFrames + kNoticeSlideFrames)
        return kNoticeRest + (holdFrames - kNoticeHoldFrames) * kNoticeTravel / kNoticeSlideFrames;
    return kNoticeOffScreenX;
}

void WatchMode_Draw(const WatchModeContext& context) {
    WatchModeState& w = g_WatchMode;
    if (!w.active || !context.spectating) return;
    if (w.showKeyGuide)
        if (const char* guide = WatchMode_GuideText(context))
            SysWin_DrawCaptionBar(kWatchGuideY, guide, kWatchTextColour, kWatchModeLayer);
    if (context.replaySaving && w.reservation.loaded) DrawNotice(w.reservation);
}

void WatchMode_FrameStep() {
    // One context serves both calls, so input and drawing agree on the rule and on who is
    // spectating.
    const WatchModeContext context = WatchMode_Context();
    WatchMode_ReadInput(context);
    WatchMode_Draw(context);
}
