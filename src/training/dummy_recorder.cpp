#include "training/dummy_recorder.h"

#include <cstdio>
#include <random>
#include <vector>

#include "battle/input/dummy_recording.h"
#include "gfx/draw_list.h"
#include "platform/os/clock.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"
#include "sound/sync_rand.h"
#include "training/display_text.h"
#include "training/training_settings.h"

DummyButtonState g_DummyButtons;

namespace {

DummyRecorderHooks g_hooks;
DummySlotStorage g_storage;
BtlDummyRecording g_tracks;
int32_t g_slot = 0;  // the slot recorded or played last

constexpr int32_t kEdgeBlocked = -1;
constexpr int32_t kEdgeUp = 0;
constexpr int32_t kEdgeDown = 1;
constexpr int32_t kEdgeReleased = 255;
constexpr int32_t kMoveFlagsNone = 0;

BtlDummyTrack& Track() { return g_tracks.playback; }
int32_t Setting(int32_t offset) { return TrainingSettings_Get(offset); }
int32_t Word(int32_t offset, int32_t i) { return TrainingSettings_Get(offset + 4 * i); }
int32_t RepType() { return Setting(kSetRepType); }
int32_t PlayerSide() { return Hook_Ask(g_hooks.playerSide, 0); }
void RoundReset(int32_t keep) { Hook_Call(g_hooks.roundReset, PlayerSide(), keep); }
TrainingSettingsRecord& Run() { return g_TrainingSettings; }

void BothPadDriven() {
    for (int32_t side = 0; side < 2; ++side) Hook_Call(g_hooks.setPadDriven, side, true);
}

bool AnySlotSelected() {
    for (int32_t k = 0; k < kDummySlots; ++k)
        if (Word(kSetSlotSelected, k) != 0) return true;
    return false;
}

// The two edge words step: up -> down when held; down -> released when let
// go; released -> up; blocked -> up once let go.
void StepEdge(int32_t& edge, bool held) {
    if (edge == kEdgeUp && held) edge = kEdgeDown;
    else if (edge == kEdgeDown && !held) edge = kEdgeReleased;
    else if (edge == kEdgeReleased) edge = kEdgeUp;
    else if (edge == kEdgeBlocked && !held) edge = kEdgeUp;
}

void StopWithReset() {
    DummyRec_Stop();
    RoundReset(0);
}

void StartQuickRecording() {
    StopWithReset();
    const int32_t slot = Setting(kSetSlotInUse);
    DummyRec_StartRecording(slot);
    TrainingSettings_Set(kSetSlotSelected + 4 * slot, 1);
    RoundReset(0);
    TrainingSettings_Set(kSetFirstInput, 0);
}

void GiveBackPad() { DummyRec_SetDummyControl(PlayerSide(), PlayerSide()); }
void PadToDummy() {
    BothPadDriven();
    DummyRec_SetDummyControl(PlayerSide(), 1 - PlayerSide());
}

void StepQuickRecord(bool recHeld, bool recPressed) {
    DummyButtonState& b = g_DummyButtons;
    switch (b.quick) {
    case kQuickIdle:
        if (Track().state == kDummyRecording) {
            b.quick = kQuickRecording;
            if (recHeld) StopWithReset();
        } else if (recHeld) {
            StopWithReset();
            b.quick = kQuickStandby;
            PadToDummy();
            b.pressedAgain = 0;
        }
        break;
    case kQuickStandby:
        if (recHeld) {
            if (++b.holdCounter >= kDummyHoldFrames) {
                b.quick = kQuickRecording;
                b.recEdge = b.playEdge = kEdgeBlocked;
                StartQuickRecording();
                break;
            }
        } else {
            b.holdCounter = 0;
        }
        if (b.pressedAgain && !recHeld) {
            b.quick = kQuickReleased;
            GiveBackPad();
        } else if (!b.pressedAgain && recPressed) {
            b.pressedAgain = 1;
        }
        break;
    case kQuickRecording:
        if (b.recEdge == kEdgeReleased && Track().state == kDummyRecording) {
            b.quick = kQuickReleased;
            StopWithReset();
        }
        break;
    case kQuickReleased:
        if (recHeld) {
            StopWithReset();
        } else {
            b.quick = kQuickIdle;
            b.holdCounter = 0;
        }
        break;
    default: b.quick = kQuickIdle; break;
    }
}

void UpdateButtons(const DummyButtons& in) {
    DummyButtonState& b = g_DummyButtons;
    const bool recHeld = in.recHeld && !b.chordLatch;
    const bool recPressed = in.recPressed && !b.chordLatch;
    StepEdge(b.recEdge, in.recHeld);
    StepEdge(b.playEdge, in.playHeld);
    const bool playRequest = b.playEdge == kEdgeReleased && DummyRec_PickSlot() >= 0;
    StepQuickRecord(recHeld, recPressed);
    if (playRequest) {
        b.quick = kQuickIdle;
        if (Track().state == kDummyOff) GiveBackPad();
        StopWithReset();
        DummyRec_PlayRandom();
    }
}

void PlaybackEnded() {
    Track().counting = 0;
    const int32_t type = RepType();
    if (type == 1) {
        DummyRec_PlayRandom();
        Run().dummyRunState = kRunPlaying;
    } else if (type >= 2) {
        DummyRec_Stop();
        Run().dummyRunState = kRunArmed;
        GiveBackPad();
    } else {
        DummyRec_Stop();
        RoundReset(0);
    }
}

void UpdatePlayback() {
    TrainingSettingsRecord& run = Run();
    const int32_t dummy = Hook_Ask(g_hooks.dummyState, 0);
    if (Track().state == kDummyRecording) run.dummyHit = 0;
    else if (dummy < 0) run.dummyHit = 1;
    if (run.dummyRunState == kRunNothing) return;
    BtlDummyTrack& t = Track();
    if (t.state == kDummyPlaying && t.frame + 1 >= DummyRec_Length()) PlaybackEnded();
    if (g_DummyButtons.quick == kQuickStandby) {
        DummyRec_Stop();
        PadToDummy();
        run.triggerArmed = 1;
    }
    switch (RepType()) {
    case 2:
        if (dummy < 0) run.triggerArmed = 1;
        else if (dummy > 0 && run.triggerArmed && DummyRec_AutoPlayAllowed()) DummyRec_PlayRandom();
        break;
    case 4:
        if (dummy > 0) run.triggerArmed = 1;
        else if (dummy < 0 && run.triggerArmed) DummyRec_PlayRandom();
        break;
    case 0:
    case 1:
    case 6: run.triggerArmed = 1; break;
    default: break;
    }
}

}  // namespace

void DummyRec_SetHooks(const DummyRecorderHooks& hooks) { g_hooks = hooks; }
void DummyRec_SetStorage(const DummySlotStorage& storage) { g_storage = storage; }

void DummyRec_Attach() {
    if (g_BtlDummyRecording == &g_tracks) return;
    g_tracks = BtlDummyRecording{};
    g_BtlDummyRecording = &g_tracks;
}

void DummyRec_Detach() {
    // What a recording in progress holds stays in its slot.
    if (Track().state == kDummyRecording) Hook_Call(g_storage.setLength, g_slot, uint32_t(Track().recordedLength));
    Track().state = kDummyOff;
    if (g_BtlDummyRecording == &g_tracks) g_BtlDummyRecording = nullptr;
}

int32_t DummyRec_State() { return Track().state; }
int32_t DummyRec_Frame() { return Track().frame; }
int32_t DummyRec_Slot() { return g_slot; }
int32_t DummyRec_Length() { return Track().playbackLength / kDummyFrameBytes; }

void DummyRec_SetDummyControl(int32_t side, int32_t padSide) {
    Hook_Call(g_hooks.setPadDriven, padSide, true);
    Hook_Call(g_hooks.setPadDriven, 1 - padSide, false);
    const int32_t status = Setting(kSetEnemyStatus);
    if (status == 4 || (status == 5 && padSide != side)) Hook_Call(g_hooks.setPadDriven, 1 - padSide, true);
    Hook_Call(g_hooks.swapPads, padSide != side);
}

void DummyRec_StartRecording(int32_t slot) {
    if (slot < 0 || slot >= kDummySlots) return;
    Hook_Call(g_storage.place, slot);
    g_slot = slot;
    BtlDummyTrack& t = Track();
    t = BtlDummyTrack{};
    t.state = kDummyRecording;
    t.frames = Hook_Ask(g_storage.frames, static_cast<uint8_t*>(nullptr), slot);
    t.frameBytes = Hook_Ask(g_storage.room, size_t(0), slot);
    t.lengthLimit = kDummyMaxFrames;
    t.waitForInput = Setting(kSetDummyRecType) == 1;
    t.counting = 1;
    BothPadDriven();
    Hook_Call(g_hooks.swapPads, true);
}

void DummyRec_StartPlayback(int32_t slot, int32_t keep) {
    if (slot < 0 || slot >= kDummySlots) return DummyRec_Stop();
    BothPadDriven();
    Hook_Call(g_hooks.swapPads, false);
    BtlDummyTrack& t = Track();
    if (keep && t.state == kDummyPlaying && g_slot == slot && t.counting == 1) return;
    g_slot = slot;
    t = BtlDummyTrack{};
    t.state = kDummyPlaying;
    t.frames = Hook_Ask(g_storage.frames, static_cast<uint8_t*>(nullptr), slot);
    t.frameBytes = Hook_Ask(g_storage.room, size_t(0), slot);
    t.playbackLength = int32_t(Hook_Ask(g_storage.length, 0u, slot));
    t.counting = 1;
}

void DummyRec_Stop() {
    BtlDummyTrack& t = Track();
    // What was recorded stays in its slot.
    if (t.state == kDummyRecording) Hook_Call(g_storage.setLength, g_slot, uint32_t(t.recordedLength));
    t.state = kDummyOff;
    t.counting = 1;
    BothPadDriven();
    Hook_Call(g_hooks.swapPads, false);
}

int32_t DummyRec_FinishRecording() {
    BtlDummyTrack& t = Track();
    switch (t.state) {
    case kDummyOff: return 0;
    case kDummyRecording:
        Hook_Call(g_storage.setLength, g_slot, uint32_t(t.recordedLength));
        t.frame = 0;
        t.state = kDummyOff;
        return 1;
    case kDummyPlaying: return 2;
    default: t.state = kDummyOff; return 0;
    }
}

int32_t DummyRec_SlotFrames(int32_t slot) {
    return int32_t(Hook_Ask(g_storage.length, 0u, slot) / uint32_t(kDummyFrameBytes));
}

int32_t DummyRec_PickSlot() {
    std::vector<int32_t> slots;
    for (int32_t k = 0; k < kDummySlots; ++k)
        if (Word(kSetSlotSelected, k) != 0 && DummyRec_SlotFrames(k) != 0) slots.push_back(k);
    if (slots.empty()) return -1;
    // Training is never replayed: the pick follows the clock, never the
    // battle's synchronised generators.
    std::minstd_rand generator(uint32_t(Os_MonotonicNs()) | 1u);
    std::uniform_int_distribution<size_t> pick(0, slots.size() - 1);
    return slots[pick(generator)];
}

void DummyRec_PlayRandom() {
    DummyRec_FinishRecording();
    DummyRec_StartPlayback(DummyRec_PickSlot(), 0);
    Run().dummyRunState = kRunPlaying;
    Run().triggerArmed = 0;
}

void DummyRec_RestartOnRoundRestart() {
    BtlDummyTrack& t = Track();
    if (t.state == kDummyRecording) {
        DummyRec_StartRecording(Setting(kSetSlotInUse));
        RoundReset(0);
    } else if (t.state == kDummyPlaying) {
        if (t.counting == 0) t.counting = 1;
        else DummyRec_PlayRandom();
    }
}

void DummyRec_ClearSlot(int32_t slot) { Hook_Call(g_storage.clear, slot); }

bool DummyRec_AutoPlayAllowed() { return AnySlotSelected() && Setting(kSetAutoPlayBlock) == 0; }

bool DummyRec_CheckMenuChord(const DummyButtons& b) {
    if (g_DummyButtons.chordLatch) return false;
    if (!(b.recHeld && b.playHeld && (b.recPressed || b.playPressed))) return false;
    g_DummyButtons.chordLatch = 1;
    g_DummyButtons.recEdge = g_DummyButtons.playEdge = kEdgeBlocked;
    return true;
}

int32_t DummyRec_PreStep(const DummyButtons& buttons) {
    DummyButtonState& b = g_DummyButtons;
    if (b.chordLatch && !buttons.recHeld && !buttons.playHeld) b.chordLatch = 0;
    if (Hook_Ask(g_hooks.menuOpen, false)) return 0;
    for (int32_t& pending : b.pending)
        if (pending > 0) --pending;
    UpdateButtons(buttons);
    UpdatePlayback();
    const BtlDummyTrack& t = Track();
    return t.state == kDummyRecording && t.frame >= kDummyMaxFrames ? 1 : 0;
}

int32_t DummyRec_BoundRecoveryHook(int32_t* rebuild) {
    if (Track().state == kDummyRecording || g_DummyButtons.quick == kQuickStandby) return 0;
    TrainingSettingsRecord& run = Run();
    DummyButtonState& b = g_DummyButtons;
    const int32_t type = RepType();
    const bool hitAtEntry = run.dummyHit == 1;
    if (hitAtEntry) {
        for (int32_t& pending : b.pending) pending = 0;
        if (type != 3 && type != 7) {
            std::vector<int32_t> rows;
            for (int32_t row = 0; row < kDummyBoundRows; ++row)
                if (Word(kSetBoundEnabled, row) != 0 && Word(kSetBoundMove, row) != 0) rows.push_back(row);
            // The battle's synchronised generator: the choice is part of the
            // simulation and must come out the same in every run.
            if (!rows.empty()) {
                const int32_t row = rows[size_t(SyncRand_Next(int32_t(rows.size())))];
                b.pending[row] = Word(kSetBoundDelay, row) + 1;
            }
        }
    }
    int32_t code = kMoveFlagsNone;
    bool rowDue = false;
    for (int32_t row = 0; row < kDummyBoundRows; ++row) {
        if (b.pending[row] != 1) continue;
        rowDue = true;
        code = Word(kSetBoundMove, row);
        if (type == 5 && DummyRec_AutoPlayAllowed()) DummyRec_PlayRandom();
        if (type == 8) {
            if (run.dummyRunState == kRunPlaying && code > 0) code = 0;
            else if (DummyRec_AutoPlayAllowed()) DummyRec_PlayRandom();
        }
        if (type != 1 && run.dummyRunState != kRunPlaying) GiveBackPad();
    }
    if (hitAtEntry || rowDue) {
        run.dummyHit = 0;
        const bool start = (type == 3 && DummyRec_AutoPlayAllowed()) ||
                           (type == 7 && DummyRec_AutoPlayAllowed() && run.dummyRunState != kRunPlaying);
        if (start) {
            DummyRec_PlayRandom();
            if (rebuild) *rebuild = 1;
        }
    }
    return code;
}

void DummyRec_BattleStart() {
    DummyButtonState& b = g_DummyButtons;
    for (int32_t& pending : b.pending) pending = 0;
    b.quick = kQuickIdle;
    b.holdCounter = 0;
    b.pressedAgain = 0;
    if (Track().state == kDummyOff) GiveBackPad();
    b.chordLatch = 1;
}

DummyStatus DummyRec_Status() {
    DummyStatus status;
    const BtlDummyTrack& t = Track();
    const bool timeShown = Setting(kSetRepTimeDisp) != 0;
    char text[64];
    const auto word = [](int32_t n) { return std::string(SysString_Get(n)); };
    const int32_t slotNumber = g_slot + 1;
    if (g_DummyButtons.quick == kQuickStandby) {
        status.left = word(kSysStrDummyControl);
        const int32_t held = g_DummyButtons.holdCounter;
        if (held >= 1 && held <= kDummyHoldFrames) status.barWidth = held * 100 / kDummyHoldFrames;
    } else if (t.state == kDummyPlaying) {
        if (!timeShown) return status;
        std::snprintf(text, sizeof text, "%s[%d]", SysString_Get(kSysStrDummyPlay), slotNumber);
        status.left = text;
        const int32_t length = DummyRec_Length();
        if (length < t.frame) std::snprintf(text, sizeof text, "----/----");
        else std::snprintf(text, sizeof text, "%4d/%4d", t.frame, length);
        status.right = text;
    } else if (t.state == kDummyRecording) {
        std::snprintf(text, sizeof text, "%s[%d]", SysString_Get(kSysStrDummyRec), slotNumber);
        status.left = text;
        if (!(t.waitForInput && !t.inputStarted)) status.right = std::to_string(t.frame);
    } else if (Run().dummyRunState == kRunArmed && timeShown) {
        std::snprintf(text, sizeof text, "%s[%d]", SysString_Get(kSysStrDummyWait), slotNumber);
        status.left = text;
    }
    return status;
}

void DummyRec_DrawStatus() {
    constexpr int32_t kStatusY = 240;
    const DummyStatus status = DummyRec_Status();
    DisplayText_Draw({{485, kStatusY, status.left, kDisplayWhite, kDisplayAlignLeft},
                      {805, kStatusY, status.right, kDisplayWhite, kDisplayAlignRight}});
    if (status.barWidth <= 0) return;
    // White frame, black inside, white fill: one layer each, so they stack
    // in that order.
    DxDrawList* list = DrawList_Default();
    DrawList_AddSolidRect(list, 586, 260, 108, 10, kDisplayWhite, kDisplayLayer, 1);
    DrawList_AddSolidRect(list, 588, 262, 104, 6, 0xFF000000u, kDisplayLayer + 1, 1);
    DrawList_AddSolidRect(list, 590, 264, status.barWidth, 2, kDisplayWhite, kDisplayLayer + 2, 1);
}
