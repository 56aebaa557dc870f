// The grid (sub-state 0) and the mode list (sub-state 1) of the single-player
// menu, and the animated change between them.
#include <algorithm>

#include "battle/records/chara_table.h"
#include "charaselect/select_records.h"
#include "input/input_devices.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "menu/option_apply.h"
#include "menu/single/single_result_record.h"
#include "menu/single/single_menu.h"
#include "sound/sound_effect_manager.h"
#include "tutorial/lesson_start.h"
#include "tutorial/tutorial_loader.h"

namespace {
// The keyboard key that opens the keyboard settings ("I").
constexpr int32_t kGridKeyboardKey = 0x49;
constexpr int32_t kGridPadSettingButton = 1;
constexpr int32_t kGridColourButton = 8;
constexpr int32_t kGridFlagAsked = 0x20000000;
constexpr int32_t kGridFlagOpened = 0x40000000;
constexpr int32_t kGridKeyState = 0;
constexpr int32_t kGridKeyWord = 1;
constexpr int32_t kGridKeyFlags = 2;
constexpr int32_t kGridKeyExtra = 3;
constexpr int32_t kGridKeyColourState = 4;
// Frames the opening phase holds the grid on screen, with the cursor flashing, before the mode
// rows take over.
constexpr int32_t kGridOpenWait = 36;
// One frame short of a full 25-a-frame fade: the rows reach alpha 225 at frame 9, and at frame 10
// the phase turns idle, which draws them at 255.
constexpr int32_t kGridFadeFrames = 10;
constexpr int32_t kGridPanelSlides = 5;

void GridCue(int32_t n) { SoundEffect_GetManager().Play("normal_se", n); }

// Pad 0 of the side (an empty view when the side has no pad).
PadState GridSidePad(const CSingleMenuCS& m) {
    PadState view;
    const int32_t pad = PlayerPad_Get(m.side);
    if (pad == kNoPad) PadState_Init(view);
    else PadState_GetPad(view, pad, 0);
    return view;
}

bool GridPressed(const PadState& view, int32_t button) { return view.buttons[button] & kPadPressed; }

bool GridUsable(const CSingleMenuCS& m, int32_t entry) {
    const int32_t chara = SingleMenu_EntryChara(m, entry);
    return chara >= 0 && BtlCharaTbl_IsPlayable(chara);
}

// The sample table has no story routes: a listable character's route is open.
bool GridRouteOpen(int32_t chara) { return BtlCharaTbl_IsListable(chara); }

// Follows the layout's own links, with directions numbered as on a number pad, so diagonals give
// -1. A link that leaves the layout or points back at the cursor also gives -1, which the caller
// takes as no move.
int32_t GridNeighbour(const CSingleMenuCS& m, uint8_t dir) {
    const IconLayoutList& layout = m.loader.load.layout;
    if (m.cursor < 0 || m.cursor >= int32_t(layout.size())) return -1;
    const IconLayoutEntry& entry = layout[size_t(m.cursor)];
    int32_t next = -1;
    switch (dir) {
    case 8: next = entry.cursorUp; break;
    case 2: next = entry.cursorDown; break;
    case 4: next = entry.cursorLeft; break;
    case 6: next = entry.cursorRight; break;
    default: return -1;
    }
    return next >= 0 && next < int32_t(layout.size()) && next != m.cursor ? next : -1;
}

// Takes ownership of the screen, but keeps one that is already there: the new one is then
// destroyed on return, and neither the load nor the cue starts again.
void GridOpenSettings(CSingleMenuCS& m, std::unique_ptr<CPadSetScreen> screen, bool keyboard) {
    int32_t* key = m.keyRecords[m.side];
    key[kGridKeyFlags] |= kGridFlagAsked;
    if (!m.settings) {
        m.settings = std::move(screen);
        m.settings->layer = kPadSetLayer;
        m.settings->StartLoad();
        GridCue(kSingleCueOpen);
        key[kGridKeyFlags] |= kGridFlagOpened;
    }
    m.keyboardOpen = keyboard;
    m.sub = kSingleSettings;
}

void GridToFavourite(CSingleMenuCS& m, int32_t chara) {
    g_CharaSelSides[m.side].color = SingleResult_FavouriteColour(g_SingleResults[m.side], chara);
}

// Row 5 and cancel: back to the grid with the colours forgotten.
void GridBackToGrid(CSingleMenuCS& m) {
    // The sub-state changes at once, but StepGrid stays locked until the closing and returning
    // phases have run, 20 frames in all.
    m.sub = kSingleGrid;
    SingleMenu_CloseModeList(m);
    // Clears both sides, not just this one. Cancel fills in its own side's favourite again after
    // this call, while row 5 leaves it at 0.
    for (CharaSelSideRecord& record : g_CharaSelSides) record.color = 0;
    SingleMenuMemory.colour = 0;
    SingleMenuMemory.episodeRow = SingleMenuMemory.episodeTop = 0;
}
}  // namespace

int32_t SingleMenu_EntryChara(const CSingleMenuCS& m, int32_t entry) {
    // The entry number is the character number: an entry past the layout,
    // the portrait slots or the character table names nobody.
    if (entry < 0 || entry >= int32_t(m.loader.load.layout.size()) || entry >= kSinglePortraitSlots) return -1;
    // A table entry without a short name counts as nobody too.
    if (entry >= int32_t(g_BtlCharaTable.entries.size()) || !BtlCharaTbl_GetNameShort(entry)) return -1;
    return entry;
}

void SingleMenu_SetCursor(CSingleMenuCS& m, int32_t index) {
    m.cursor = index;
    // These two are plain integers for the game thread; other threads may read only the atomic
    // stored below.
    m.lastSetIndex = index;
    m.shared.cursorIndex.store(index, std::memory_order_release);
}

// Returns -1 when cancel leaves the menu, otherwise 0. The first input that fires ends the frame,
// so a move pressed together with decide only moves; a direction without a neighbour falls through
// to the buttons.
int32_t SingleMenu_StepGrid(CSingleMenuCS& m) {
    if (m.phase != kSinglePhaseIdle) return 0;
    int32_t* key = m.keyRecords[m.side];
    key[kGridKeyWord] = key[kGridKeyFlags] = key[kGridKeyExtra] = 0;
    // StepVisuals advances this counter, so without its calls the grid would never accept input.
    if (m.visuals.introFrames < m.visuals.introLength) return 0;
    // Asked for on each idle frame, because PlayIcons may have hidden the cursors; it does nothing
    // when this one already shows.
    SingleMenu_ShowCursor(m, m.cursor, true);
    const PadState view = GridSidePad(m);
    if (view.dir.Changed()) {
        const int32_t next = GridNeighbour(m, view.dir.newDir);
        if (next >= 0) {
            SingleMenu_ShowCursor(m, m.cursor, false);
            SingleMenu_SetCursor(m, next);
            SingleMenu_ShowCursor(m, next, true);
            if (SingleMenu_EntryChara(m, next) >= 0) m.voices.OnCursor(next);
            GridCue(kSingleCueMove);
            // Hides the old portrait and replays the name line. StepVisuals brings up the new
            // portrait once the cursor has settled.
            SingleMenu_PlayPortrait(m, nullptr);
            return 0;
        }
    }
    if (Key_IsPressed(kGridKeyboardKey)) {
        GridOpenSettings(m, std::make_unique<CKeyboardSetCS>(), true);
        return 0;
    }
    if (GridPressed(view, kGridPadSettingButton)) {
        // A negative pad number, as for a side without a pad, becomes pad 0.
        GridOpenSettings(m, std::make_unique<CPadSetCS>(std::max(PlayerPad_Get(m.side), 0)), false);
        return 0;
    }
    if (GridPressed(view, kGridColourButton)) {
        if (!GridUsable(m, m.cursor)) return 0;
        GridToFavourite(m, m.cursor);
        // Remembers whose colour was picked. Deciding on the same fighter then keeps that colour,
        // while deciding on another one loads that fighter's favourite.
        m.colourChara = m.cursor;
        m.colour.Open(m.side, m.cursor, m.shared);
        m.sub = kSingleColour;
        GridCue(kSingleCueOpen);
        key[kGridKeyState] = kGridKeyColourState;
        return 0;
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        // A decide before the preview thread has seen the cursor is ignored.
        if (!m.shared.cursorSettled.load(std::memory_order_acquire)) return 0;
        if (!GridUsable(m, m.cursor)) {
            GridCue(kSingleCueCancel);
            return 0;
        }
        m.chara = m.cursor;
        m.row = 0;
        if (m.chara != m.colourChara) GridToFavourite(m, m.chara);
        // The sub-state stays on the grid here; StepPhase moves it to the mode list when the
        // opening wait is over.
        SingleMenu_OpenModeList(m, m.chara, 0);
        GridCue(kSingleCueDecide);
        m.voices.OnDecide(m.chara);
        return 0;
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        m.voices.SetStopFlag();
        m.voices.SetState(kCharaVoiceIdle);
        m.voices.StopAll();
        GridCue(kSingleCueCancel);
        return -1;
    }
    return 0;
}

int32_t SingleMenu_StepModeList(CSingleMenuCS& m) {
    if (m.phase != kSinglePhaseIdle) return 0;
    const PadState view = GridSidePad(m);
    if (view.dir.Changed() && (view.dir.newDir == 8 || view.dir.newDir == 2)) {
        // Up adds 5 instead of subtracting 1, so the value never goes negative: row 0 up gives 5 %
        // 6 = 5, and row 5 down gives 6 % 6 = 0.
        m.row = (m.row + (view.dir.newDir == 8 ? kSingleModeRows - 1 : 1)) % kSingleModeRows;
        GridCue(kSingleCueMove);
        return 0;
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        // The back row passes this test too, so SingleMenu_RowLeads must accept row 5 or decide
        // could not return to the grid.
        if (!SingleMenu_RowLeads(m.row)) {
            SingleMenu_ShowNotice(m);
            return 0;
        }
        GridCue(kSingleCueDecide);
        if (m.row == kSingleRowBack) {
            GridBackToGrid(m);
            return 0;
        }
        if (m.row == kSingleRowLessons) {
            Missions_BeginLoad(m.chara, kTutorialOverlayDim, 0);
            m.sub = kSingleLessonLoader;
            return 0;
        }
        if (m.row == 0 && !GridRouteOpen(m.chara)) {
            GridCue(kSingleCueCancel);
            return 0;
        }
        SingleMenu_PlayDecideEffect(m);
        SingleMenu_OpenPage(m.row);
        m.sub = kSingleOptionPage;
        return 0;
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        GridBackToGrid(m);
        // Must follow GridBackToGrid, which has just zeroed the colours.
        GridToFavourite(m, m.chara);
        // With no fighter matching, the next decide loads the favourite colour afresh.
        m.colourChara = -1;
        GridCue(kSingleCueCancel);
    }
    return 0;
}

void SingleMenu_OpenModeList(CSingleMenuCS& m, int32_t chara, int32_t row) {
    // A null label leaves the icons' animations running and only flashes the cursor.
    SingleMenu_PlayIcons(m, nullptr, true);
    SingleMenu_PlayPortrait(m, "ChangeModeSelect");
    m.panel = SingleRecords_Build(g_SingleResults[m.side], chara);
    m.panelFade = 1;
    m.panelSlide = kGridPanelSlides;
    m.row = row;
    m.phase = kSinglePhaseOpening;
    m.phaseFrames = 0;
}

void SingleMenu_CloseModeList(CSingleMenuCS& m) {
    SingleMenu_PlayPortrait(m, "ChangeCharaSelect");
    m.panelFade = -1;
    m.phase = kSinglePhaseClosing;
    m.phaseFrames = 0;
}

// Skips the opening wait: icons and grid alpha start hidden, the portrait and name line jump to
// their final pose, and only the rows and panel fade in. The caller must have set the fighter and
// the row beforehand.
void SingleMenu_RestoreModeList(CSingleMenuCS& m) {
    SingleMenu_PlayIcons(m, nullptr, false);
    m.gridAlpha = 0;
    SingleMenu_PlayPortrait(m, "End");
    m.panel = SingleRecords_Build(g_SingleResults[m.side], m.chara);
    m.panelFade = 1;
    m.panelSlide = kGridPanelSlides;
    m.sub = kSingleModeList;
    m.phase = kSinglePhaseAppearing;
    m.phaseFrames = 0;
}

void SingleMenu_StepPhase(CSingleMenuCS& m) {
    // Counts in idle as well, which is why whoever starts a phase has to zero it. From decide to
    // the first input in the mode list takes 36 + 10 = 46 calls.
    ++m.phaseFrames;
    switch (m.phase) {
    case kSinglePhaseOpening:
        if (m.phaseFrames < kGridOpenWait) return;
        // Only sets the direction; StepVisuals moves the alpha and clears this at the end.
        m.gridFade = -1;
        m.sub = kSingleModeList;
        m.phase = kSinglePhaseAppearing;
        m.phaseFrames = 0;
        return;
    case kSinglePhaseAppearing:
        if (m.phaseFrames < kGridFadeFrames) return;
        m.phase = kSinglePhaseIdle;
        return;
    case kSinglePhaseClosing:
        if (m.phaseFrames < kGridFadeFrames) return;
        m.gridFade = 1;
        // After RestoreModeList the icons are still invisible, so raising the grid's alpha alone
        // would not bring them back.
        SingleMenu_PlayIcons(m, nullptr, true);
        m.phase = kSinglePhaseReturning;
        m.phaseFrames = 0;
        return;
    case kSinglePhaseReturning:
        if (m.phaseFrames < kGridFadeFrames) return;
        SingleMenu_PlayIcons(m, "in", true);
        m.phase = kSinglePhaseIdle;
        return;
    default: return;
    }
}
