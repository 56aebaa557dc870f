/*
 * Sets up recording and playback of the dummy's input in slots, driven by the training buttons,
 * the repeat type and the dummy's hits. DummyRec_Attach publishes one shared track through
 * g_BtlDummyRecording, and the start functions fill it with a slot's buffer taken from the storage
 * hooks. DummyRec_PreStep counts down delays, then steps the buttons and the playback triggers;
 * DummyRec_BoundRecoveryHook works from the hit flag and delays to choose a move or start a
 * playback. The run state, trigger and hit flag live in g_TrainingSettings beside the settings
 * themselves.
 */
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

DummyRecorderHooks g_recorderHooks;
DummySlotStorage g_slotStorage;
BtlDummyRecording g_dummyTracks;
int32_t g_recorderSlot = 0;  // the slot recorded or played last
int32_t g_padSide = -1;      // the side the player's pad drives; -1 before a battle sets it

constexpr int32_t kRecEdgeBlocked = -1;
constexpr int32_t kRecEdgeUp = 0;
constexpr int32_t kRecEdgeDown = 1;
constexpr int32_t kRecEdgeReleased = 255;
constexpr int32_t kNoMoveCode = 0;

// Recording and playback share this one track, so starting either overwrites the state of the
// other.
BtlDummyTrack& DummyTrack() { return g_dummyTracks.playback; }
int32_t RecSetting(int32_t offset) { return TrainingSettings_Get(offset); }
int32_t RecSettingWord(int32_t offset, int32_t i) { return TrainingSettings_Get(offset + 4 * i); }
int32_t RecRepType() { return RecSetting(kSetRepType); }
int32_t RecPlayerSide() { return Hook_Ask(g_recorderHooks.playerSide, 0); }
void RecRoundReset(int32_t keep) { Hook_Call(g_recorderHooks.roundReset, RecPlayerSide(), keep); }
TrainingSettingsRecord& RunWords() { return g_TrainingSettings; }

void BothSidesPadDriven() {
    for (int32_t side = 0; side < 2; ++side) Hook_Call(g_recorderHooks.setPadDriven, side, true);
}

bool AnyDummySlotSelected() {
    for (int32_t k = 0; k < kDummySlots; ++k)
        if (RecSettingWord(kSetSlotSelected, k) != 0) return true;
    return false;
}

// The two edge words step: up -> down when held; down -> released when let
// go; released -> up; blocked -> up once let go.
void StepButtonEdge(int32_t& edge, bool held) {
    if (edge == kRecEdgeUp && held) edge = kRecEdgeDown;
    else if (edge == kRecEdgeDown && !held) edge = kRecEdgeReleased;
    else if (edge == kRecEdgeReleased) edge = kRecEdgeUp;
    else if (edge == kRecEdgeBlocked && !held) edge = kRecEdgeUp;
}

void StopDummyWithReset() {
    DummyRec_Stop();
    RecRoundReset(0);
}

// The stop comes first because it stores a running take's length under the old g_recorderSlot,
// which DummyRec_StartRecording then replaces. Marking the slot as selected lets DummyRec_PickSlot
// choose the new take later.
void StartQuickRecording() {
    StopDummyWithReset();
    const int32_t slot = RecSetting(kSetSlotInUse);
    DummyRec_StartRecording(slot);
    TrainingSettings_Set(kSetSlotSelected + 4 * slot, 1);
    RecRoundReset(0);
    TrainingSettings_Set(kSetFirstInput, 0);
}

// Passing the same side twice clears the pad swap in DummyRec_SetDummyControl; PadToDummy passes
// the opposite side and so sets it.
void GivePadBack() { DummyRec_SetDummyControl(RecPlayerSide(), RecPlayerSide()); }
void PadToDummy() {
    BothSidesPadDriven();
    DummyRec_SetDummyControl(RecPlayerSide(), 1 - RecPlayerSide());
}

// A first press enters standby with the pad on the dummy. Holding the button for kDummyHoldFrames
// steps starts the recording, while a second short press leaves standby and gives the pad back.
// The released state waits for the button to come up, so one long press cannot run straight into
// another standby.
void StepQuickRecord(bool recHeld, bool recPressed) {
    DummyButtonState& b = g_DummyButtons;
    switch (b.quick) {
    case kQuickIdle:
        if (DummyTrack().state == kDummyRecording) {
            b.quick = kQuickRecording;
            if (recHeld) StopDummyWithReset();
        } else if (recHeld) {
            StopDummyWithReset();
            b.quick = kQuickStandby;
            PadToDummy();
            b.pressedAgain = 0;
        }
        break;
    case kQuickStandby:
        if (recHeld) {
            if (++b.holdCounter >= kDummyHoldFrames) {
                b.quick = kQuickRecording;
                // The button is still held here. Blocking its edge makes letting go count as up
                // rather than released, which would end the new recording at once; it takes a
                // fresh press and release to stop it.
                b.recEdge = b.playEdge = kRecEdgeBlocked;
                StartQuickRecording();
                break;
            }
        } else {
            // Only an unbroken hold counts, so short presses never add up to a recording.
            b.holdCounter = 0;
        }
        if (b.pressedAgain && !recHeld) {
            b.quick = kQuickReleased;
            GivePadBack();
        } else if (!b.pressedAgain && recPressed) {
            b.pressedAgain = 1;
        }
        break;
    case kQuickRecording:
        if (b.recEdge == kRecEdgeReleased && DummyTrack().state == kDummyRecording) {
            b.quick = kQuickReleased;
            StopDummyWithReset();
        }
        break;
    case kQuickReleased:
        if (recHeld) {
            StopDummyWithReset();
        } else {
            b.quick = kQuickIdle;
            b.holdCounter = 0;
        }
        break;
    default: b.quick = kQuickIdle; break;
    }
}

void UpdateTrainingButtons(const DummyButtons& in) {
    DummyButtonState& b = g_DummyButtons;
    const bool recHeld = in.recHeld && !b.chordLatch;
    const bool recPressed = in.recPressed && !b.chordLatch;
    StepButtonEdge(b.recEdge, in.recHeld);
    StepButtonEdge(b.playEdge, in.playHeld);
    // The pick only tests whether a selected slot holds frames; DummyRec_PlayRandom draws again
    // for the slot it plays.
    const bool playRequest = b.playEdge == kRecEdgeReleased && DummyRec_PickSlot() >= 0;
    StepQuickRecord(recHeld, recPressed);
    if (playRequest) {
        // Leaving the quick states here cancels a standby, in which the track is off and the pad
        // may still be on the dummy.
        b.quick = kQuickIdle;
        if (DummyTrack().state == kDummyOff) GivePadBack();
        StopDummyWithReset();
        DummyRec_PlayRandom();
    }
}

void DummyPlaybackEnded() {
    DummyTrack().counting = 0;
    const int32_t type = RecRepType();
    // Type 1 goes straight on with another random slot. Types from 2 up wait, armed, for their
    // trigger, and the rest end with a round reset.
    if (type == 1) {
        DummyRec_PlayRandom();
        RunWords().dummyRunState = kRunPlaying;
    } else if (type >= 2) {
        DummyRec_Stop();
        RunWords().dummyRunState = kRunArmed;
        // Must follow the stop, which marks both sides as pad driven and would undo this
        // assignment.
        GivePadBack();
    } else {
        DummyRec_Stop();
        RecRoundReset(0);
    }
}

void UpdateDummyPlayback() {
    TrainingSettingsRecord& run = RunWords();
    const int32_t dummy = Hook_Ask(g_recorderHooks.dummyState, 0);
    if (DummyTrack().state == kDummyRecording) run.dummyHit = 0;
    else if (dummy < 0) run.dummyHit = 1;
    if (run.dummyRunState == kRunNothing) return;
    BtlDummyTrack& t = DummyTrack();
    // Frames count from 0, so a recording of 60 frames ends when frame 59 is reached. The length
    // must be read before the track is restarted or stopped.
    if (t.state == kDummyPlaying && t.frame + 1 >= DummyRec_Length()) DummyPlaybackEnded();
    if (g_DummyButtons.quick == kQuickStandby) {
        // Stopping also ends a playback that the line above may just have restarted. The pad goes
        // to the dummy afterwards because DummyRec_Stop clears the pad swap.
        DummyRec_Stop();
        PadToDummy();
        run.triggerArmed = 1;
    }
    // Types 2 and 4 need the opposite sign of the dummy's state before they trigger again, since
    // DummyRec_PlayRandom disarms them. With type 2 and playback allowed, the states -1, -1, 5, 5
    // start one playback, at the first 5.
    switch (RecRepType()) {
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

void DummyRec_SetHooks(const DummyRecorderHooks& hooks) { g_recorderHooks = hooks; }
void DummyRec_SetStorage(const DummySlotStorage& storage) { g_slotStorage = storage; }

void DummyRec_Attach() {
    // A repeated call must not wipe a recording or playback in progress.
    if (g_BtlDummyRecording == &g_dummyTracks) return;
    g_dummyTracks = BtlDummyRecording{};
    g_BtlDummyRecording = &g_dummyTracks;
}

void DummyRec_Detach() {
    // What a recording in progress holds stays in its slot.
    if (DummyTrack().state == kDummyRecording) Hook_Call(g_slotStorage.setLength, g_recorderSlot, uint32_t(DummyTrack().recordedLength));
    DummyTrack().state = kDummyOff;
    // The pointer is cleared only while it still names this track set, so one attached by other
    // code stays.
    if (g_BtlDummyRecording == &g_dummyTracks) g_BtlDummyRecording = nullptr;
    g_padSide = -1;
}

int32_t DummyRec_State() { return DummyTrack().state; }
int32_t DummyRec_Frame() { return DummyTrack().frame; }
int32_t DummyRec_Slot() { return g_recorderSlot; }
int32_t DummyRec_PadSide() { return g_padSide; }
// The track stores its length in bytes; the division drops an incomplete last frame.
int32_t DummyRec_Length() { return DummyTrack().playbackLength / kDummyFrameBytes; }

void DummyRec_SetDummyControl(int32_t side, int32_t padSide) {
    g_padSide = padSide;
    Hook_Call(g_recorderHooks.setPadDriven, padSide, true);
    Hook_Call(g_recorderHooks.setPadDriven, 1 - padSide, false);
    const int32_t status = RecSetting(kSetEnemyStatus);
    // Status 4 keeps the other side pad driven as well, status 5 only while the pad is away from
    // its own side. With side 0, padSide 1 and status 5, both sides end up pad driven and the pads
    // are swapped.
    if (status == 4 || (status == 5 && padSide != side)) Hook_Call(g_recorderHooks.setPadDriven, 1 - padSide, true);
    Hook_Call(g_recorderHooks.swapPads, padSide != side);
}

// An invalid slot leaves the current track untouched. A valid one replaces it without storing the
// length of a take still running, so a caller that wants to keep that take must stop it first.
void DummyRec_StartRecording(int32_t slot) {
    if (slot < 0 || slot >= kDummySlots) return;
    Hook_Call(g_slotStorage.place, slot);
    g_recorderSlot = slot;
    BtlDummyTrack& t = DummyTrack();
    t = BtlDummyTrack{};
    t.state = kDummyRecording;
    t.frames = Hook_Ask(g_slotStorage.frames, static_cast<uint8_t*>(nullptr), slot);
    t.frameBytes = Hook_Ask(g_slotStorage.room, size_t(0), slot);
    t.lengthLimit = kDummyMaxFrames;
    t.waitForInput = RecSetting(kSetDummyRecType) == 1;
    t.counting = 1;
    BothSidesPadDriven();
    Hook_Call(g_recorderHooks.swapPads, true);
}

// An invalid slot, such as the -1 of an empty pick, becomes a stop. With keep set, a playback of
// the same slot that is already counting goes on from its frame, though the pads are set again
// first.
void DummyRec_StartPlayback(int32_t slot, int32_t keep) {
    if (slot < 0 || slot >= kDummySlots) return DummyRec_Stop();
    BothSidesPadDriven();
    Hook_Call(g_recorderHooks.swapPads, false);
    BtlDummyTrack& t = DummyTrack();
    if (keep && t.state == kDummyPlaying && g_recorderSlot == slot && t.counting == 1) return;
    g_recorderSlot = slot;
    t = BtlDummyTrack{};
    t.state = kDummyPlaying;
    t.frames = Hook_Ask(g_slotStorage.frames, static_cast<uint8_t*>(nullptr), slot);
    t.frameBytes = Hook_Ask(g_slotStorage.room, size_t(0), slot);
    t.playbackLength = int32_t(Hook_Ask(g_slotStorage.length, 0u, slot));
    t.counting = 1;
}

void DummyRec_Stop() {
    BtlDummyTrack& t = DummyTrack();
    // What was recorded stays in its slot.
    if (t.state == kDummyRecording) Hook_Call(g_slotStorage.setLength, g_recorderSlot, uint32_t(t.recordedLength));
    t.state = kDummyOff;
    t.counting = 1;
    BothSidesPadDriven();
    Hook_Call(g_recorderHooks.swapPads, false);
}

// Unlike DummyRec_Stop this leaves the pads alone. It returns 1 when a recording was stored and 2
// when a playback is left running, otherwise 0.
int32_t DummyRec_FinishRecording() {
    BtlDummyTrack& t = DummyTrack();
    switch (t.state) {
    case kDummyOff: return 0;
    case kDummyRecording:
        Hook_Call(g_slotStorage.setLength, g_recorderSlot, uint32_t(t.recordedLength));
        t.frame = 0;
        t.state = kDummyOff;
        return 1;
    case kDummyPlaying: return 2;
    default: t.state = kDummyOff; return 0;
    }
}

int32_t DummyRec_SlotFrames(int32_t slot) {
    return int32_t(Hook_Ask(g_slotStorage.length, 0u, slot) / uint32_t(kDummyFrameBytes));
}

int32_t DummyRec_PickSlot() {
    std::vector<int32_t> slots;
    for (int32_t k = 0; k < kDummySlots; ++k)
        if (RecSettingWord(kSetSlotSelected, k) != 0 && DummyRec_SlotFrames(k) != 0) slots.push_back(k);
    if (slots.empty()) return -1;
    // Training is never replayed: the pick follows the clock, never the
    // battle's synchronised generators.
    std::minstd_rand generator(uint32_t(Os_MonotonicNs()) | 1u);
    // Both bounds are inclusive. The early return for an empty list matters here too, since size()
    // - 1 would wrap around.
    std::uniform_int_distribution<size_t> pick(0, slots.size() - 1);
    return slots[pick(generator)];
}

void DummyRec_PlayRandom() {
    // Finishing first stores a running take's length, so the pick that follows can already include
    // that slot.
    DummyRec_FinishRecording();
    DummyRec_StartPlayback(DummyRec_PickSlot(), 0);
    RunWords().dummyRunState = kRunPlaying;
    RunWords().triggerArmed = 0;
}

void DummyRec_RestartOnRoundRestart() {
    BtlDummyTrack& t = DummyTrack();
    if (t.state == kDummyRecording) {
        DummyRec_StartRecording(RecSetting(kSetSlotInUse));
        RecRoundReset(0);
    } else if (t.state == kDummyPlaying) {
        // A playback that is not counting merely starts to count; one already under way gives way
        // to a new random pick.
        if (t.counting == 0) t.counting = 1;
        else DummyRec_PlayRandom();
    }
}

void DummyRec_ClearSlot(int32_t slot) { Hook_Call(g_slotStorage.clear, slot); }

bool DummyRec_AutoPlayAllowed() { return AnyDummySlotSelected() && RecSetting(kSetAutoPlayBlock) == 0; }

bool DummyRec_CheckMenuChord(const DummyButtons& b) {
    if (g_DummyButtons.chordLatch) return false;
    // Both buttons must be held and at least one newly pressed, so holding them on does not open
    // the menu again.
    if (!(b.recHeld && b.playHeld && (b.recPressed || b.playPressed))) return false;
    g_DummyButtons.chordLatch = 1;
    // Letting go of the two buttons after the chord must not stop a recording or start a playback.
    g_DummyButtons.recEdge = g_DummyButtons.playEdge = kRecEdgeBlocked;
    return true;
}

int32_t DummyRec_PreStep(const DummyButtons& buttons) {
    DummyButtonState& b = g_DummyButtons;
    // Done before the menu check, so buttons let go while the menu is open are free again when it
    // closes. The delays below, in contrast, stand still for as long as the menu is open.
    if (b.chordLatch && !buttons.recHeld && !buttons.playHeld) b.chordLatch = 0;
    if (Hook_Ask(g_recorderHooks.menuOpen, false)) return 0;
    for (int32_t& pending : b.pending)
        if (pending > 0) --pending;
    UpdateTrainingButtons(buttons);
    UpdateDummyPlayback();
    const BtlDummyTrack& t = DummyTrack();
    return t.state == kDummyRecording && t.frame >= kDummyMaxFrames ? 1 : 0;
}

// Returns the move code of the row that is due, or 0 for none. While recording or in standby it
// leaves the hit flag and the delays as they are. A new hit clears every delay before one row is
// chosen, so an earlier hit's move cannot follow later.
int32_t DummyRec_BoundRecoveryHook(int32_t* rebuild) {
    if (DummyTrack().state == kDummyRecording || g_DummyButtons.quick == kQuickStandby) return 0;
    TrainingSettingsRecord& run = RunWords();
    DummyButtonState& b = g_DummyButtons;
    const int32_t type = RecRepType();
    const bool hitAtEntry = run.dummyHit == 1;
    if (hitAtEntry) {
        for (int32_t& pending : b.pending) pending = 0;
        if (type != 3 && type != 7) {
            std::vector<int32_t> rows;
            for (int32_t row = 0; row < kDummyBoundRows; ++row)
                if (RecSettingWord(kSetBoundEnabled, row) != 0 && RecSettingWord(kSetBoundMove, row) != 0) rows.push_back(row);
            // The battle's synchronised generator: the choice is part of the
            // simulation and must come out the same in every run.
            if (!rows.empty()) {
                const int32_t row = rows[size_t(SyncRand_Next(int32_t(rows.size())))];
                // The loop below acts on a count of 1, so the added 1 makes a delay of 0 due in
                // this same call. A delay of 3 gives 4 and is due after three countdowns in
                // DummyRec_PreStep; 0 means nothing is pending.
                b.pending[row] = RecSettingWord(kSetBoundDelay, row) + 1;
            }
        }
    }
    int32_t code = kNoMoveCode;
    bool rowDue = false;
    for (int32_t row = 0; row < kDummyBoundRows; ++row) {
        if (b.pending[row] != 1) continue;
        rowDue = true;
        code = RecSettingWord(kSetBoundMove, row);
        if (type == 5 && DummyRec_AutoPlayAllowed()) DummyRec_PlayRandom();
        // With type 8 a running playback wins over a positive move code, which becomes 0.
        // Otherwise a playback starts beside the move, if allowed.
        if (type == 8) {
            if (run.dummyRunState == kRunPlaying && code > 0) code = 0;
            else if (DummyRec_AutoPlayAllowed()) DummyRec_PlayRandom();
        }
        // A playback started just above has already set the run state to playing, so it keeps the
        // pads as DummyRec_StartPlayback left them.
        if (type != 1 && run.dummyRunState != kRunPlaying) GivePadBack();
    }
    if (hitAtEntry || rowDue) {
        run.dummyHit = 0;
        // Type 3 starts over even during a playback, while type 7 lets a running one finish. The
        // rebuild flag is raised for these two alone and may be null.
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
    if (DummyTrack().state == kDummyOff) GivePadBack();
    // Starting latched keeps a record button held since before the battle from entering standby,
    // until DummyRec_PreStep sees both buttons up.
    b.chordLatch = 1;
}

DummyStatus DummyRec_Status() {
    DummyStatus status;
    const BtlDummyTrack& t = DummyTrack();
    const bool timeShown = RecSetting(kSetRepTimeDisp) != 0;
    char text[64];
    const auto word = [](int32_t n) { return std::string(SysString_Get(n)); };
    const int32_t slotNumber = g_recorderSlot + 1;
    if (g_DummyButtons.quick == kQuickStandby) {
        status.left = word(kSysStrDummyControl);
        const int32_t held = g_DummyButtons.holdCounter;
        // The bar grows with the hold and reaches its full width of 100 at kDummyHoldFrames.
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
        // A recording that waits for the first input shows no frame count until that input comes.
        if (!(t.waitForInput && !t.inputStarted)) status.right = std::to_string(t.frame);
    } else if (RunWords().dummyRunState == kRunArmed && timeShown) {
        std::snprintf(text, sizeof text, "%s[%d]", SysString_Get(kSysStrDummyWait), slotNumber);
        status.left = text;
    }
    return status;
}

void DummyRec_DrawStatus() {
    constexpr int32_t kStatusY = 240;
    const DummyStatus status = DummyRec_Status();
    // Either text may be empty, and DisplayText_Draw then queues nothing for it.
    DisplayText_Draw({{485, kStatusY, status.left, kDisplayWhite, kDisplayAlignLeft},
                      {805, kStatusY, status.right, kDisplayWhite, kDisplayAlignRight}});
    if (status.barWidth <= 0) return;
    // White frame, black inside, white fill: one layer each, so they stack
    // in that order.
    DxDrawList* list = DrawList_Default();
    DrawList_AddSolidRect(list, 586, 260, 108, 10, kDisplayWhite, kDisplayLayer, 1);
    DrawList_AddSolidRect(list, 588, 262, 104, 6, 0xFF000000u, kDisplayLayer + 1, 1);
    // Each box sits 2 pixels inside the one before: a full bar runs from 590 to 690, and the black
    // one ends at 692.
    DrawList_AddSolidRect(list, 590, 264, status.barWidth, 2, kDisplayWhite, kDisplayLayer + 2, 1);
}
