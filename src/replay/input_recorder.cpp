/*
 * Keeps two input words per frame in a slotted byte block and runs the takeover built on it. A
 * recorder needs its storage attached and its state set before StartSlot, because StartSlot
 * prepares the slot differently for recording and playing; Step then handles one frame at a time.
 * The takeover functions share g_ReplayTakeover and g_TakeoverRecorder: Restart leaves a request
 * with the seek, Serve turns it into a playing takeover once the seek is through, and Stop undoes
 * what Start changed on the fighters.
 */
#include "replay/input_recorder.h"

#include <algorithm>
#include <cstring>

#include "chara/objects/object_pools.h"
#include "chara/state/replay_state.h"
#include "files/byte_order.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "scene/sys_window.h"
#include "shell/game_thread.h"

ReplayPlayback g_TrainingRecorder;
ReplayPlayback g_TakeoverRecorder;

namespace {

// Offsets 88 and 92 within an entry. Slot 2's start field, for example, lies at byte 40 + 2 x 96 +
// 88 = 320 of the storage.
constexpr size_t kEntryStartField = kRecorderEntryBytes - 8;
constexpr size_t kEntryLengthField = kRecorderEntryBytes - 4;
// The recording stops before its frame data would reach this many bytes.
constexpr int32_t kRecorderFullBytes = 65533;

// These vectors own the bytes, while the recorders hold bare pointers into them, so any
// reassignment must be followed by Attach.
std::vector<uint8_t> g_trainingStorage;
std::vector<uint8_t> g_takeoverStorage;

// Checks nothing: callers test the storage and the range 0-9 first.
uint8_t* EntryAt(uint8_t* storage, int32_t k) { return storage + kRecorderEntryBase + size_t(k) * kRecorderEntryBytes; }

}  // namespace

void ReplayPlayback::Init() { *this = ReplayPlayback{}; }

// Init also clears counting and fixedSlots, so callers set those after attaching. A block too
// small to reach the frame data is refused and storage stays null, which the entry accessors
// answer with 0 or null.
void ReplayPlayback::Attach(uint8_t* block, size_t size) {
    Init();
    if (block && size >= kRecorderDataBase) {
        storage = block;
        storageSize = size;
    }
}

uint32_t ReplayPlayback::EntryStart(int32_t k) const {
    return storage && k >= 0 && k < kRecorderSlots ? Le_ReadU32(EntryAt(storage, k) + kEntryStartField) : 0;
}

uint32_t ReplayPlayback::EntryLength(int32_t k) const {
    return storage && k >= 0 && k < kRecorderSlots ? Le_ReadU32(EntryAt(storage, k) + kEntryLengthField) : 0;
}

void ReplayPlayback::PlaceFixedEntry(int32_t k) {
    if (!storage || k < 0 || k >= kRecorderSlots) return;
    uint8_t* e = EntryAt(storage, k);
    std::memset(e, 0, kRecorderEntryBytes);
    Le_WriteU32(e + kEntryStartField, uint32_t(k) * kRecorderFixedSlotBytes);
}

// The cap depends on the entry's start, so PlaceFixedEntry has to come first. With fixed slots, a
// length above 6553 is stored as 6553.
void ReplayPlayback::SetEntryLength(int32_t k, uint32_t bytes) {
    if (!storage || k < 0 || k >= kRecorderSlots) return;
    Le_WriteU32(EntryAt(storage, k) + kEntryLengthField, uint32_t(std::min(size_t(bytes), SlotRoom(k))));
}

void ReplayPlayback::ClearEntry(int32_t k) {
    if (storage && k >= 0 && k < kRecorderSlots) std::memset(EntryAt(storage, k), 0, kRecorderEntryBytes);
}

uint8_t* ReplayPlayback::SlotData(int32_t k) const {
    if (!storage || k < 0 || k >= kRecorderSlots) return nullptr;
    // The start is read from the storage itself, so the result is checked against the block's size
    // before it becomes a pointer.
    const size_t at = kRecorderDataBase + EntryStart(k);
    return at < storageSize ? storage + at : nullptr;
}

size_t ReplayPlayback::SlotRoom(int32_t k) const {
    if (!SlotData(k)) return 0;
    const size_t left = storageSize - (kRecorderDataBase + EntryStart(k));
    // Without fixed slots the room runs to the end of the block, whatever later slots hold.
    return fixedSlots ? std::min(left, size_t(kRecorderFixedSlotBytes)) : left;
}

// Reads state to choose between the two set-ups, so state must be set beforehand. When idle, only
// the counters and the entry are set. A slot outside 0-9 or missing storage leaves entry at -1,
// and Step then gives neutral input.
bool ReplayPlayback::StartSlot(int32_t newSlot) {
    if (newSlot >= 0) slot = newSlot;
    frame = 0;
    length = 0;
    started = 1;
    overflow = 0;
    inputStarted = 0;
    entry = storage && slot >= 0 && slot < kRecorderSlots ? slot : -1;
    if (entry < 0) return false;
    uint8_t* e = EntryAt(storage, entry);
    if (state == kRecorderPlaying) {
        // Four bytes make a frame: an entry of 5996 bytes plays 1499 frames.
        length = maxLength = int32_t(EntryLength(entry) / 4);
    } else if (state == kRecorderRecording) {
        // Clearing drops the old length as well, so a recording stopped before its first frame
        // leaves an empty slot.
        std::memset(e, 0, kRecorderEntryBytes);
        uint32_t start = 0;
        if (fixedSlots) {
            start = uint32_t(entry) * kRecorderFixedSlotBytes;
            maxLength = kRecorderFixedSlotFrames;
        } else {
            // A free slot begins where the one before it ends: after an entry with start 0 and 100
            // frames it starts at 400. The previous recording therefore has to be complete before
            // this one is started.
            if (entry > 0) start = EntryStart(entry - 1) + EntryLength(entry - 1);
            limit = kRecorderFreeSlotLimit - int32_t(start);
            maxLength = limit;
        }
        Le_WriteU32(e + kEntryStartField, start);
    }
    return true;
}

int32_t ReplayPlayback::Step() {
    if (entry < 0) {
        input[0] = input[1] = 0;
        return 0;
    }
    // Waiting frames return 1 without advancing the frame. The first frame with input from either
    // side falls through and is itself stored as frame 0.
    if (state == kRecorderRecording && waitForInput && !inputStarted) {
        if (input[0] == 0 && input[1] == 0) return 1;
        inputStarted = 1;
    }
    if (overflow || (limit > 0 && frame >= limit)) return 1;
    const size_t start = kRecorderDataBase + EntryStart(entry);
    const size_t at = start + 4 * size_t(frame);
    if (4 * size_t(frame) >= kRecorderDataBytes) {
        overflow = 1;
        return 1;
    }
    if (state == kRecorderPlaying) {
        // Clearing first makes playback past the recorded length give neutral input rather than
        // hold the last one.
        input[0] = input[1] = 0;
        if (frame < length && at + 4 <= storageSize) {
            input[0] = Le_ReadU16(storage + at);
            input[1] = Le_ReadU16(storage + at + 2);
        }
    } else if (state == kRecorderRecording) {
        // A slot keeps to its own frames and the storage's end, so a long
        // recording never writes into the next slot or past the block.
        const size_t region = fixedSlots ? kRecorderFixedSlotBytes : storageSize - start;
        // For a fixed slot the 1499-frame limit comes first, at 5996 bytes; the byte region of
        // 6553 would only stop it at frame 1638.
        if (frame >= maxLength || 4 * size_t(frame) + 4 > region || at + 4 > storageSize) {
            overflow = 1;
            return 1;
        }
        Le_WriteU16(storage + at, input[0]);
        Le_WriteU16(storage + at + 2, input[1]);
        // The length is written with every frame, so a recording can be stopped at any point and
        // still play back: after frame 0 it is 4, after frame 9 it is 40.
        Le_WriteU32(EntryAt(storage, entry) + kEntryLengthField, uint32_t(4 * frame + 4));
    }
    // With counting off, each step reads or overwrites the same frame.
    if (counting) ++frame;
    return 1;
}

bool ReplayPlayback::IsFull() {
    if (overflow || (limit > 0 && frame >= limit)) return true;
    if (state == kRecorderRecording && entry >= 0 && frame >= maxLength) return true;
    // Asking can set overflow, after which Step does nothing more until StartSlot clears it. The
    // byte limit is first met at frame 16384, as 4 x 16383 = 65532 is still below 65533.
    if (entry >= 0 && 4 * frame >= kRecorderFullBytes) overflow = 1;
    return overflow != 0;
}

void ReplayPlayback_ResetTakeover() {
    // Refilling with zeros empties every slot entry, so earlier takeover input is gone.
    g_takeoverStorage.assign(kRecorderStorageBytes, 0);
    g_TakeoverRecorder.Attach(g_takeoverStorage.data(), g_takeoverStorage.size());
    g_TakeoverRecorder.counting = 1;
}

void ReplayPlayback_SetupTraining() {
    // Storage that already has the right size is kept as it is, so training recordings survive a
    // repeated set-up.
    if (g_trainingStorage.size() != kRecorderStorageBytes) g_trainingStorage.assign(kRecorderStorageBytes, 0);
    g_TrainingRecorder.Attach(g_trainingStorage.data(), g_trainingStorage.size());
    g_TrainingRecorder.fixedSlots = 1;
    g_TrainingRecorder.counting = 1;
}

ReplayTakeover g_ReplayTakeover;

namespace {

constexpr int32_t kTakeoverSlot = 0;
constexpr int32_t kStatusLayer = 770;
constexpr int32_t kStatusBoxHeight = 28;
constexpr int32_t kStatusBoxMargin = 8;
constexpr uint32_t kStatusBoxColour = 0x96000000u;
constexpr uint32_t kStatusText = 0xFFFFFFFFu;
constexpr int32_t kRecordTextCentreX = 640, kRecordTextY = 200;
constexpr int32_t kPlayTextRightX = 1216, kPlayTextY = 560;
constexpr int32_t kBarX = 550, kBarY = 230, kBarWidth = 180, kBarHeight = 2;

// The side's fighter (the sample's sides field one fighter each).
PLAYER_DATA* SideFighter(int32_t side) { return side == 0 || side == 1 ? &g_BtlPlayerPool[side] : nullptr; }

// A text over a dark box as wide as the text and the margins.
void DrawBoxedText(int32_t left, int32_t y, const char* text) {
    const int32_t width = SysWin_MeasureFont3Text(text);
    DrawList_AddSolidRect(nullptr, left - kStatusBoxMargin, y - 2, width + 2 * kStatusBoxMargin, kStatusBoxHeight,
                          kStatusBoxColour, kStatusLayer, 0);
    SysWin_DrawFont3Text(left, y, text, kStatusText, kStatusLayer + 1, 0);
}

}  // namespace

void ReplayTakeover_ClearPadControl(int32_t side) {
    PLAYER_DATA* fighter = SideFighter(side);
    if (!fighter) return;
    ReplayTakeover& t = g_ReplayTakeover;
    // The control byte is saved only on the first call. A takeover started again before Stop would
    // otherwise save the 0 written here and lose the fighter's real value.
    if (!t.restore[side]) t.padControl[side] = fighter->isCpu;
    t.restore[side] = 1;
    fighter->isCpu = 0;
}

void ReplayTakeover_Start(int32_t side, bool record) {
    if (side != 0 && side != 1) return;
    ReplayTakeover& t = g_ReplayTakeover;
    ReplayTakeover_ClearPadControl(side);
    if (!record) ReplayTakeover_ClearPadControl(1 - side);
    t.active = 1;
    t.side = side;
    t.otherSide = record ? -1 : 1 - side;
    t.recording = record ? 1 : 0;
    t.frameCounter = 0;
    ReplayPlayback& recorder = g_TakeoverRecorder;
    // Both fields must be set before StartSlot, which reads them to place the entry and to work
    // out the length used for frameLimit below.
    recorder.fixedSlots = 1;
    recorder.state = record ? kRecorderRecording : kRecorderPlaying;
    recorder.StartSlot(kTakeoverSlot);
    t.frameLimit = record ? recorder.maxLength : recorder.length;
}

void ReplayTakeover_Restart() {
    ReplayTakeover& t = g_ReplayTakeover;
    t.restartRequest = 1;
    t.restartValue = int32_t(g_ReplayCtl.replay.currentRound);
    g_ReplaySeek.state = kSeekRoundStartAsked;
    // Serve takes a negative roundRestore as the sign that the seek has finished, so the round
    // index set here holds the takeover back until then.
    g_ReplaySeek.roundRestore = t.restartValue;
    g_TakeoverRecorder.state = kRecorderIdle;
    g_TakeoverRecorder.frame = 0;
}

void ReplayTakeover_Serve() {
    ReplayTakeover& t = g_ReplayTakeover;
    // The seek serves the round's start while the recorder is idle; the
    // takeover starts on the state it loaded.
    if (t.restartRequest && g_ReplaySeek.roundRestore < 0) {
        t.restartRequest = 0;
        ReplayTakeover_Start(t.side, false);
        Log_Line("replay: %s taken over from the start of round %d (frame %lld of the run)",
                 t.coverBoth ? "both sides" : t.side == 0 ? "1P" : "2P", t.restartValue + 1,
                 (long long)g_GameThread.framesRun + 1);
    }
    // Set again on each pass, so the exemption follows the replay into its next round.
    if (t.active) g_ReplayCtl.uncheckedRound = int32_t(g_ReplayCtl.replay.currentRound);
    // The sides the recorder plays read their pads in the battle's input.
    int32_t padSides = 0;
    // Runs after a possible start above, so a new takeover counts in the same pass. Side 1 alone
    // gives 2, both sides give 3, and a recording takeover gives 0.
    for (int32_t side = 0; side < 2; ++side)
        if (ReplayTakeover_TakesSlot(side)) padSides |= 1 << side;
    g_BtlReplayState.padSides = padSides;
}

void ReplayTakeover_Stop() {
    ReplayTakeover& t = g_ReplayTakeover;
    ReplayPlayback& recorder = g_TakeoverRecorder;
    recorder.state = kRecorderIdle;
    if (recorder.storage) recorder.ClearEntry(kTakeoverSlot);
    g_ReplaySeek.state = kSeekNone;
    // Only sides marked in restore are written back, and the mark is dropped, so a second Stop
    // leaves the fighters alone.
    for (int32_t side = 0; side < 2; ++side) {
        if (!t.restore[side]) continue;
        if (PLAYER_DATA* fighter = SideFighter(side)) fighter->isCpu = t.padControl[side];
        t.restore[side] = 0;
    }
    t.active = t.recording = t.coverBoth = t.restartRequest = 0;
    t.otherSide = -1;
    g_BtlReplayState.padSides = 0;
}

bool ReplayTakeover_AtLimit() {
    const ReplayPlayback& recorder = g_TakeoverRecorder;
    return recorder.state == kRecorderRecording && recorder.frame >= recorder.maxLength;
}

bool ReplayTakeover_TakesSlot(int32_t slot) {
    const ReplayTakeover& t = g_ReplayTakeover;
    // Even slots belong to side 0 and odd ones to side 1, so slot 3 gives way when side 1 is taken
    // over. While recording, no slot does.
    return t.active && !t.recording && (t.coverBoth || slot % 2 == t.side);
}

void ReplayPlayback_DrawBar(int32_t done, int32_t total) {
    // Nothing is drawn at 0 frames or beyond the total, which also keeps the division from a zero
    // total.
    if (total <= 0 || done < 1 || done > total) return;
    DrawList_AddSolidRect(nullptr, kBarX - 4, kBarY - 4, kBarWidth + 8, kBarHeight + 8, 0xFFFFFFFFu, kStatusLayer, 0);
    DrawList_AddSolidRect(nullptr, kBarX - 2, kBarY - 2, kBarWidth + 4, kBarHeight + 4, 0xFF000000u, kStatusLayer + 1,
                          0);
    // The product is taken in 64 bits before dividing: 750 of 1499 frames fill 750 x 180 / 1499 =
    // 90 pixels.
    DrawList_AddSolidRect(nullptr, kBarX, kBarY, int32_t(int64_t(done) * kBarWidth / total), kBarHeight, 0xFFFFFFFFu,
                          kStatusLayer + 2, 0);
}

void ReplayPlayback_DrawStatus(const ReplayTakeover& takeover, const ReplayPlayback& recorder) {
    if (!takeover.active) return;
    const bool second = takeover.side == 1;
    if (takeover.recording) {
        const char* text = ReplayViewer_Word(second ? kViewerWordTakeoverRecord2P : kViewerWordTakeoverRecord1P);
        DrawBoxedText(kRecordTextCentreX - SysWin_MeasureFont3Text(text) / 2, kRecordTextY, text);
        ReplayPlayback_DrawBar(recorder.frame, recorder.maxLength);
        return;
    }
    const char* text = ReplayViewer_Word(second ? kViewerWordTakeoverPlay2P : kViewerWordTakeoverPlay1P);
    // The text's right edge stays at 1216 whatever its width; the box reaches 8 pixels further.
    DrawBoxedText(kPlayTextRightX - SysWin_MeasureFont3Text(text), kPlayTextY, text);
}
