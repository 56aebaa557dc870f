/*
 * Lets the player pick a colour from a list and shows the character in it, with the loading split
 * between two threads. SinglePreview_Request names a character in a side's record and marks it
 * idle; the preview thread's RunOnce loads the files and marks it loaded; StepVisuals on the game
 * thread then counts the palettes, builds textures and fades the picture in. Step takes no input
 * before the loaded state is reached. That state word is the hand-over point for the record's
 * data, and Release has to come after the thread has been stopped.
 */
#include "menu/single/single_colour_select.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "battle/records/chara_table.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/colour_rules.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_pattern_frame.h"
#include "charaselect/select_records.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "scene/sys_window.h"
#include "sound/sound_effect_manager.h"
#include "sprite/color_edit_data.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kColourMoveSe = 152;
constexpr int32_t kColourDecideSe = 151;
constexpr int32_t kColourCancelSe = 143;
// The last colour number of each group: 0-9 need no unlocking, 10-41 do, and 42-46 are the custom
// colours.
constexpr int32_t kColourLastPreset = 9;
constexpr int32_t kColourLastLocked = 41;
constexpr int32_t kColourLastCustom = 46;
constexpr int32_t kPadStartButton = 8;
constexpr int32_t kColourBandY = 320;
constexpr int32_t kColourBandHeight = 36;
constexpr uint32_t kColourBandInk = 0xFFDCDCDCu;
constexpr uint32_t kColourBandFill = 0xC8303848u;
constexpr int32_t kColourSwatch = 28;
constexpr int32_t kColourSwatchGap = 4;
// Where a long colour window stands: right of the preview.
constexpr int32_t kColourWindowLeft = 340, kColourWindowRight = 1260;
constexpr int32_t kColourWindowY = 420;
// Where the grid shows the portrait.
constexpr int32_t kColourPreviewX = 210;
constexpr int32_t kColourPreviewY = 620;
constexpr uint64_t kPreviewKeyBase = 20000;
constexpr uint64_t kPreviewKeyColours = 100;
// One pass of the preview thread a millisecond.
constexpr auto kPreviewCadence = std::chrono::milliseconds(1);

void ColourCue(int32_t n) { SoundEffect_GetManager().Play("normal_se", n); }

// The colour's place in the list (a colour not in it counts as the first).
int32_t ColourPlaceOf(const std::vector<int32_t>& list, int32_t colour) {
    const auto found = std::find(list.begin(), list.end(), colour);
    return found == list.end() ? 0 : int32_t(found - list.begin());
}

// Directions are numbered as on a numeric keypad. Diagonals and neutral give 0, which lets Step go
// on to the buttons in the same frame.
int32_t ColourDirectionPlaces(uint8_t dir) {
    switch (dir) {
    case 2: return 10;
    case 4: return -1;
    case 6: return 1;
    case 8: return -10;
    default: return 0;
    }
}

// Thread side: the character's data set and palettes, files only.
void ColourLoadPreview(SinglePreviewRecord& record) {
    const int32_t chara = record.chara.load(std::memory_order_acquire);
    const char* name = BtlCharaTbl_GetNameShort(chara);
    // A character without a short name has no path to load from, but its record still reaches the
    // loaded state below.
    if (name) {
        const std::string base = CharaData_MakePath(name) + "/" + name;
        if (record.set.Load((base + ".kdx6").c_str(), false) && record.set.data.patterns)
            record.set.LoadPalettes(base.c_str());
        record.set.character = chara;
        // The custom colours show as the player made them.
        record.set.customTable = &CustomColorStore();
    }
    // Loaded is stored even when nothing could be read, otherwise Step would wait for ever on that
    // character; StepVisuals and Draw test the patterns to tell the two cases apart. The release
    // order makes the set written above visible to whoever reads the state with acquire.
    record.state.store(kSinglePreviewLoaded, std::memory_order_release);
}
}  // namespace

std::vector<int32_t> SingleColour_List(const SingleResultRecord& record, int32_t chara) {
    std::vector<int32_t> list;
    const int32_t last = chara == kSelectCellRandom ? kColourLastPreset : kColourLastCustom;
    // A preset the fighter has no palette for would show it without colours.
    const int32_t presets = std::min(CharaSel_ColourCount(chara), kColourLastLocked + 1);
    // The palette limit applies to presets alone. With 12 palettes and everything unlocked, 0-11
    // are listed, 12-41 are skipped and 42-46 follow, which makes 17 places.
    for (int32_t colour = 0; colour <= last; ++colour) {
        if (colour < kCharaSelFirstCustom && colour >= presets) continue;
        if (SingleResult_IsColourUnlocked(record, chara, colour)) list.push_back(colour);
    }
    return list;
}

// A locked colour falls back to 0: for a fighter, 20 stays 20 when unlocked and becomes 0 when
// not, and 47 becomes 0 as past the last custom colour. For the random character everything above
// 9 becomes 0.
int32_t SingleColour_Clean(const SingleResultRecord& record, int32_t chara, int32_t colour) {
    if (chara == kSelectCellRandom) return colour > kColourLastPreset ? 0 : colour;
    if (colour > kColourLastPreset && colour <= kColourLastLocked && !SingleResult_IsColourUnlocked(record, chara, colour))
        return 0;
    return colour < 0 || colour > kColourLastCustom ? 0 : colour;
}

// Can be called on every colour change: for the same character it just notes the colour, and
// StepVisuals rebuilds the textures when it differs from the built one.
void SinglePreview_Request(SinglePreviewRecord& record, int32_t chara, int32_t colour) {
    record.colour = colour;
    // While the thread is loading, the set belongs to it. A different character asked for now is
    // not queued, so the caller has to ask again later.
    if (record.state.load(std::memory_order_acquire) == kSinglePreviewLoading) return;
    if (record.chara.load(std::memory_order_relaxed) == chara) return;
    // The old data and textures go before the state returns to idle, because an idle record with a
    // character is what the thread picks up and writes into.
    record.set.Release();
    record.set.paletteTexture.ReleaseTexture();
    record.textures = false;
    record.fade = 0.0f;
    record.chara.store(chara, std::memory_order_release);
    record.state.store(kSinglePreviewIdle, std::memory_order_release);
}

ColourPreviewThread::~ColourPreviewThread() { Stop(); }

void ColourPreviewThread::Start(SingleMenuShared* shared) {
    // A second Start while the thread exists does nothing, so the shared record given first stays
    // in use until Stop.
    if (thread_.joinable()) return;
    shared_ = shared;
    run_.store(true, std::memory_order_release);
    thread_ = std::thread([this] { Loop(); });
}

void ColourPreviewThread::Stop() {
    {
        // The flag is cleared under the mutex so that a waiter cannot test it, miss the
        // notification and then sleep. Calling Stop again is harmless, as the destructor does
        // after an explicit Stop.
        std::lock_guard<std::mutex> lock(mutex_);
        run_.store(false, std::memory_order_release);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ColourPreviewThread::RunOnce(SingleMenuShared& shared) {
    // Two reads that differ mean the cursor moved in between; the pass then leaves both the seen
    // index and the flag alone, and a later pass tries again.
    const int32_t first = shared.cursorIndex.load(std::memory_order_acquire);
    const int32_t second = shared.cursorIndex.load(std::memory_order_acquire);
    if (first == second) {
        shared.seenIndex.store(first, std::memory_order_release);
        shared.cursorSettled.store(1, std::memory_order_release);
    }
    for (SinglePreviewRecord& record : shared.previews) {
        if (record.state.load(std::memory_order_acquire) != kSinglePreviewIdle) continue;
        if (record.chara.load(std::memory_order_acquire) < 0) continue;
        // Marked as loading before any file is touched, which makes SinglePreview_Request leave
        // the set alone until the load ends.
        record.state.store(kSinglePreviewLoading, std::memory_order_release);
        ColourLoadPreview(record);
    }
}

void ColourPreviewThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (run_.load(std::memory_order_acquire)) {
        // The mutex is dropped for the pass itself, since a load can take long and Stop and
        // WaitPass need the mutex meanwhile.
        lock.unlock();
        RunOnce(*shared_);
        lock.lock();
        ++passes_;
        wake_.notify_all();
        // Sleeps for the cadence or until Stop clears the flag. The wait also gives up the mutex,
        // so that WaitPass can see the new count.
        wake_.wait_for(lock, kPreviewCadence, [this] { return !run_.load(std::memory_order_acquire); });
    }
    wake_.notify_all();
}

void ColourPreviewThread::WaitPass() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    // The pass running now may have read the cursor before the call; the
    // one after it has not.
    const uint64_t target = passes_ + 2;
    // With 7 passes counted the target is 9: pass 8 may already be under way, pass 9 starts after
    // this call. A cleared run flag ends the wait as well, so Stop cannot leave a caller hanging.
    wake_.wait(lock, [&] { return passes_ >= target || !run_.load(std::memory_order_acquire); });
}

void SingleColourSelect::Open(int32_t side, int32_t chara, SingleMenuShared& shared) {
    CharaSelSideRecord& record = g_CharaSelSides[side];
    record.chara = chara;
    record.decided = 0;
    chara_ = chara;
    // Kept for cancel, because Step writes each move straight into the side's record.
    colourAtOpen_ = record.color;
    SinglePreview_Request(shared.previews[side], chara, record.color);
    active_ = true;
    windowState_ = 1;
    openSteps_ = 0;
}

bool SingleColourSelect::Step(int32_t side, SingleMenuShared& shared) {
    SinglePreviewRecord& preview = shared.previews[side];
    if (preview.state.load(std::memory_order_acquire) != kSinglePreviewLoaded) return false;
    CharaSelSideRecord& record = g_CharaSelSides[side];
    const SingleResultRecord& results = g_SingleResults[side];
    PadState view;
    PadState_GetAnyPad(view);
    // A direction that moves the list uses up the frame, so decide or cancel pressed in the same
    // frame is not looked at.
    if (const int32_t places = view.dir.Changed() ? ColourDirectionPlaces(view.dir.newDir) : 0) {
        const int32_t colour = CharaSel_StepInList(SingleColour_List(results, chara_), record.color, places);
        if (colour != record.color) {
            record.color = colour;
            SinglePreview_Request(preview, chara_, colour);
            ColourCue(kColourMoveSe);
        }
        return false;
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        const int32_t colour = SingleColour_Clean(results, chara_, record.color);
        record.chara = chara_;
        // The favourite below takes the colour this call returns, not the one passed in.
        const int32_t set = CharaSel_SetSideColor(side, colour);
        if (view.buttons[kPadStartButton] & kPadHeld) SingleResult_SetFavouriteColour(side, chara_, set);
        ColourCue(kColourDecideSe);
        record.decided = 1;
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        ColourCue(kColourCancelSe);
        record.color = colourAtOpen_;
    } else {
        return false;
    }
    active_ = false;
    windowState_ = 255;
    return true;
}

void SingleColourSelect::StepVisuals(SingleMenuShared& shared) {
    // The step counter runs up to 8 while the window is open and back down after Step has closed
    // it; the window state becomes 0 when the count reaches 0.
    if (active_) openSteps_ = std::min(openSteps_ + 1, kSingleColourOpenSteps);
    else if (openSteps_ > 0 && --openSteps_ == 0) windowState_ = 0;
    if (active_) windowState_ = std::max(openSteps_, 1);
    // Textures only here, on the game thread, once the thread has loaded.
    for (SinglePreviewRecord& preview : shared.previews) {
        if (preview.state.load(std::memory_order_acquire) != kSinglePreviewLoaded || !preview.set.data.patterns)
            continue;
        if (!preview.textures) {
            // The colours the fighter offers are the palettes it filled.
            int32_t filled = 0;
            while (filled < kCharaColours && preview.set.palette.Buffer(filled)) ++filled;
            // Runs once per load, before the textures exist. The count feeds SingleColour_List, so
            // the list can grow or shrink at this moment.
            if (filled > 0) CharaSel_SetColourCount(preview.chara.load(std::memory_order_relaxed), filled);
        }
        // Textures are built for one colour at a time, so a changed colour means building them
        // again from the newly selected palette.
        if (!preview.textures || preview.builtColour != preview.colour) {
            preview.set.palette.Select(std::max(preview.colour, 0), 0);
            preview.set.CreateTextures(false);
            preview.textures = true;
            preview.builtColour = preview.colour;
        }
        preview.fade = std::min(preview.fade + 1.0f / 16.0f, 1.0f);
    }
}

void SingleColourSelect::Draw(int32_t side, SingleMenuShared& shared, const char* hint) const {
    if (openSteps_ <= 0) return;
    // The band grows from its middle: at step 4 of 8 it is 18 high and starts at 329, at step 8 it
    // is 36 high and starts at 320.
    const int32_t h = openSteps_ * kColourBandHeight / kSingleColourOpenSteps;
    const int32_t y = kColourBandY + (kColourBandHeight - h) / 2;
    DrawList_AddSolidRect(nullptr, 0, y, 1280, h, kColourBandFill, kSingleColourBandLayer, 0);
    DrawList_AddSolidRect(nullptr, 0, y - 2, 1280, 2, kColourBandInk, kSingleColourBandLayer, 0);
    DrawList_AddSolidRect(nullptr, 0, y + h, 1280, 2, kColourBandInk, kSingleColourBandLayer, 0);
    // The hint waits for the full height, as it would stick out of a half-open band.
    if (h == kColourBandHeight && hint)
        SysText_DrawTaggedScaled(640 - SysText_MeasureTagged(hint, 100, 100, -1) / 2, 326 + (kColourBandHeight - h) / 2, hint,
                                 SysGlyph_GetTexture(), kColourBandInk, kSingleColourHintLayer, false, 100, 100, -1);
    // The colour window: one swatch per place, the current one framed.
    const CharaSelSideRecord& record = g_CharaSelSides[side];
    const std::vector<int32_t> list = SingleColour_List(g_SingleResults[side], chara_);
    // Centred on the screen; a long list narrows its swatches and keeps
    // right of the fighter's preview.
    const int32_t count = std::max<int32_t>(1, int32_t(list.size()));
    // The window is 920 wide. With 15 colours the step stays 32; with all 47 it is 920 / 47 = 19,
    // leaving swatches 15 wide.
    const int32_t step =
        std::min(kColourSwatch + kColourSwatchGap, (kColourWindowRight - kColourWindowLeft) / count);
    const int32_t swatch = step - kColourSwatchGap;
    const int32_t width = int32_t(list.size()) * step;
    // 15 colours are 480 wide and start at 400. All 47 are 893 wide and would start at 194, so the
    // left edge holds them at 340 and they end at 1233.
    const int32_t left = std::max(640 - width / 2, kColourWindowLeft);
    const int32_t numberX = swatch >= kColourSwatch ? 4 : 1;
    const int32_t place = ColourPlaceOf(list, record.color);
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t x = left + int32_t(i) * step;
        const bool current = int32_t(i) == place;
        // The frame is a larger rectangle one layer below the swatch, showing 3 pixels on each
        // side.
        if (current) DrawList_AddSolidRect(nullptr, x - 3, kColourWindowY - 3, swatch + 6, kColourSwatch + 6,
                                           0xFFFFD040u, kSingleColourBandLayer + 1, 0);
        DrawList_AddSolidRect(nullptr, x, kColourWindowY, swatch, kColourSwatch,
                              list[i] >= 42 ? 0xFF806040u : (list[i] >= 10 ? 0xFF405880u : 0xFF303040u),
                              kSingleColourBandLayer + 2, 0);
        char number[8];
        std::snprintf(number, sizeof number, "%d", list[i]);
        SysText_DrawTaggedScaled(x + numberX, kColourWindowY + 6, number, SysGlyph_GetTexture(), 0xFFFFFFFFu,
                                 kSingleColourBandLayer + 3, false, 60, 60, -1);
    }
    SinglePreviewRecord& preview = shared.previews[side];
    if (preview.textures && preview.set.data.patterns) {
        CharaSelDrawRecord draw;
        draw.x = kColourPreviewX;
        draw.y = kColourPreviewY;
        draw.layer = kSingleColourPreviewLayer;
        // Each character and colour gets its own key: character 3 in colour 5 gives 20305, shifted
        // left by 16 bits. Colours stay below 100, so neighbouring characters do not overlap, and
        // the sum must stay below 65536 to fit the 32 bits.
        CharaSelect_DrawPatternFrame(preview.set, Kdx6FrameView{}, draw,
                                     uint32_t((kPreviewKeyBase + uint64_t(chara_) * kPreviewKeyColours +
                                               uint64_t(std::max(preview.colour, 0))) << 16));
    }
}

void SingleColourSelect::Release(SingleMenuShared& shared) {
    for (SinglePreviewRecord& preview : shared.previews) {
        preview.set.Release();
        preview.set.paletteTexture.ReleaseTexture();
        preview.textures = false;
        // With no character noted, the next request loads again even for the one shown last.
        // Relaxed order is enough because the thread has been joined.
        preview.chara.store(-1, std::memory_order_relaxed);
        preview.state.store(kSinglePreviewIdle, std::memory_order_relaxed);
    }
    active_ = false;
    windowState_ = openSteps_ = 0;
}
