/*
 * Steps a round's opening from the fade-in to the fight. BtlRoundFlow_Run advances the frame
 * counters and the fade, then hands over to the code of the current phase, which moves on through
 * EnterPhase; a new phase therefore first runs on the next call. Announcements and fighters are
 * reached through the hooks in g_introServices. Two separate blocks store the flow record and the
 * pair of start frames and repeat flag.
 */
#include "battle/round_intro.h"

#include <algorithm>

#include "battle/win_marks.h"
#include "chara/battle_flow_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "shell/hook_call.h"

BtlRoundFlow g_BtlRoundFlowRecord;
int32_t g_BtlRoundIntroState = 0;
uint8_t g_BtlRepeatFrame = 0;
int32_t g_BtlStartFrames = 0;

namespace {

BtlRoundIntroServices g_introServices;

constexpr int32_t kFadeFull = 10000;
constexpr int32_t kEntranceLimit = 900;
constexpr int32_t kCallFightOnly = -3;  // training: straight to "Fight"
constexpr int32_t kCallProgressDone = 100;

// BtlRoundFlow_Run takes the entry mark on its next call and raises phaseFrames before the phase's
// code runs, so that code sees 1 on its first frame.
void EnterPhase(int32_t phase) {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    f.phase = phase;
    f.entered = 1;
    f.phaseFrames = 0;
}

void SetFade(int32_t kind, int32_t level, int32_t step) {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    f.fadeKind = kind;
    f.fadeLevel = level;
    f.fadeStep = step;
}

int32_t RoundIndex() { return g_BtlWinMarks.roundWords[kWinWordRoundIndex]; }
int32_t Entering() { return Hook_Ask(g_introServices.countEntering, 0); }

int32_t RoundCallKind() {
    // Comes before the retry and the round index. StepCallWait tests for the same value and then
    // goes on without asking for the call's progress.
    if (g_BtlModeInfo.IsSubMode1OrKind3()) return kCallFightOnly;
    if (g_BtlWinMarks.roundWords[kWinWordRetry]) return -2;
    return RoundIndex();
}

void StepEntrance(BtlRoundFlow& f) {
    // Skipping works in the first round alone and is tested ahead of the normal exits. Without it
    // the wait ends when no fighter is entering, or at the latest on the phase's 901st frame.
    if (RoundIndex() == 0 && Hook_Ask(g_introServices.entranceSkipPressed, false))
        return EnterPhase(kFlowEntranceSkipped);
    if (f.phaseFrames > kEntranceLimit || Entering() == 0) EnterPhase(kFlowCallWait);
}

void StepSkippedEntrance(BtlRoundFlow& f, bool entry) {
    // The fade has already moved this frame, so it starts at 0 and is full 20 calls later (20 x
    // 500).
    if (entry) SetFade(kFadeOutScreen, 0, 500);
    const bool entering = Entering() > 0;
    if (entering && f.fullFrames >= 2) g_BtlRepeatFrame = 1;
    if (f.phaseFrames <= kEntranceLimit && entering) return;
    EnterPhase(kFlowCallWait);
    SetFade(kFadeOutScreen, 0, 333);
}

void StepCallWait(BtlRoundFlow& f, bool entry) {
    if (entry) {
        f.fullFrames = 0;
        // With the repeat flag set the picture fades in over ten calls (step 1000). Otherwise the
        // fade starts at its full level, so nothing is left to fade. The flag must be read before
        // it is cleared below.
        if (g_BtlRepeatFrame) SetFade(kFadeInScreen, 0, 1000);
        else SetFade(kFadeInFixed, kFadeFull, 333);
        g_BtlRepeatFrame = 0;
    }
    const bool callDone = RoundCallKind() == kCallFightOnly ||
                          Hook_Ask(g_introServices.roundCallProgress, kCallProgressDone) >= kCallProgressDone;
    if (!callDone) return;
    EnterPhase(kFlowFight);
    g_BtlRoundIntroState = 0;
}

// One list serves both directions: the writer's callback takes each word by value, the reader's by
// reference. Nine words of four bytes make the 36-byte block, so a change here needs
// kRoundFlowSnapshotBytes changed too.
template <typename Flow, typename Word>
void VisitFlow(Flow& f, Word word) {
    for (auto* w : {&f.phase, &f.entered, &f.phaseFrames, &f.fadeKind, &f.fadeLevel, &f.fullFrames, &f.fadeStep,
                    &f.musicChanged, &f.musicRequest})
        word(*w);
}

}  // namespace

void BtlRoundIntro_SetServices(const BtlRoundIntroServices& services) { g_introServices = services; }

void BtlRoundFlow_Reset() {
    g_BtlRoundFlowRecord = BtlRoundFlow{};
    g_BtlRepeatFrame = 0;
}

// A minFrames of 0 or less asks for nothing but a full level.
bool BtlRoundFlow_IsFadeDone(int32_t minFrames) {
    const BtlRoundFlow& f = g_BtlRoundFlowRecord;
    return f.fadeLevel == kFadeFull && (minFrames <= 0 || f.fullFrames >= minFrames);
}

// True from the round call (phase 2) on, so also during the entrance and the call wait, not just
// in phase 14.
bool BtlRoundFlow_IsFighting() { return g_BtlRoundFlowRecord.phase > kFlowFadedIn; }

void BtlRoundFlow_Run() {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    ++f.phaseFrames;
    // Counted before the fade moves, so the call that completes the fade does not count. After a
    // reset the level is 9990 after 30 calls and is held at 10000 on the 31st; fullFrames rises
    // from the 32nd.
    if (f.fadeLevel == kFadeFull) ++f.fullFrames;
    f.fadeLevel = std::min(f.fadeLevel + f.fadeStep, kFadeFull);
    const bool entry = f.entered != 0;
    // Cleared before the switch, because EnterPhase sets it again for the next call.
    f.entered = 0;
    switch (f.phase) {
    case kFlowFadeIn:
        if (entry) g_BtlRepeatFrame = 0;
        if (f.fadeLevel == kFadeFull) EnterPhase(kFlowFadedIn);
        break;
    case kFlowFadedIn: EnterPhase(kFlowRoundCall); break;
    case kFlowRoundCall:
        Hook_Call(g_introServices.startRoundCall, RoundCallKind());
        EnterPhase(kFlowEntrance);
        break;
    case kFlowEntrance: StepEntrance(f); break;
    case kFlowEntranceSkipped: StepSkippedEntrance(f, entry); break;
    case kFlowCallWait: StepCallWait(f, entry); break;
    default: break;
    }
}

size_t BtlRoundFlow_Serialize(uint8_t* out, size_t room) {
    if (!out || room < kRoundFlowSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    VisitFlow(g_BtlRoundFlowRecord, [&](int32_t v) { writer.BeI32(v); });
    return writer.Size();
}

size_t BtlRoundFlow_Deserialize(const uint8_t* in, size_t size) {
    // A missing or short block leaves the record untouched and returns 0.
    if (!in || size < kRoundFlowSnapshotBytes) return 0;
    ByteReader reader(in, size);
    VisitFlow(g_BtlRoundFlowRecord, [&](int32_t& v) { v = reader.BeI32(); });
    return kRoundFlowSnapshotBytes;
}

size_t BtlRoundFlow_SaveRepeat(uint8_t* out, size_t room) {
    if (!out || room < kRoundRepeatSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    writer.BeI32(g_BtlStartFrames);
    writer.U8(g_BtlRepeatFrame ? 1 : 0);
    return writer.Size();
}

size_t BtlRoundFlow_LoadRepeat(const uint8_t* in, size_t size) {
    if (!in || size < kRoundRepeatSnapshotBytes) return 0;
    ByteReader reader(in, size);
    g_BtlStartFrames = reader.BeI32();
    g_BtlRepeatFrame = reader.U8() ? 1 : 0;
    return kRoundRepeatSnapshotBytes;
}
