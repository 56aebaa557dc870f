// A frame-by-frame input recorder with ten numbered slots in one storage
// block, four bytes a frame (the two sides' input words), uncompressed. Two
// instances exist, each with its own storage: the training instance records
// the practice dummy's input and plays it back; the takeover instance serves
// a player who takes over a side while a replay plays.
//
// Storage: bytes 0-39 free, ten slot entries of 96 bytes (40-999; an entry's
// last two words are the slot's start offset and its length in bytes), the
// frame data from byte 1000 on. Frame f of a slot lies at 1000 + start + 4 f.
// With fixed slots, slot k starts at k x 6553 and holds at most 1499 frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kRecorderSlots = 10;
constexpr size_t kRecorderEntryBase = 40;
constexpr size_t kRecorderEntryBytes = 96;
constexpr size_t kRecorderDataBase = 1000;
constexpr size_t kRecorderDataBytes = 65536;
constexpr size_t kRecorderStorageBytes = kRecorderDataBase + kRecorderDataBytes;
constexpr uint32_t kRecorderFixedSlotBytes = 6553;
constexpr int32_t kRecorderFixedSlotFrames = 1499;
// Without fixed slots a slot's limit is this minus its start, counted as frames.
constexpr int32_t kRecorderFreeSlotLimit = 16383;

enum RecorderState : int32_t { kRecorderIdle = 0, kRecorderRecording = 1, kRecorderPlaying = 2 };

struct ReplayPlayback {
    int32_t state = kRecorderIdle;
    int32_t counting = 0;  // when non-zero the frame counter advances each step
    int32_t slot = 0;
    int32_t frame = 0;
    int32_t length = 0;     // playing: frames the slot holds
    int32_t maxLength = 0;  // recording: the slot's frame limit
    int32_t started = 0;
    int32_t loop = 0;
    int32_t fixedSlots = 0;
    int32_t limit = 0;  // above 0: the step stops counting at this frame
    uint16_t input[2] = {};
    int32_t overflow = 0;
    // The training instance's first-input start: while waitForInput is set
    // and no input came yet, a recording step does nothing.
    int32_t waitForInput = 0;
    int32_t inputStarted = 0;
    int32_t entry = -1;  // the slot's entry, or -1 for none
    uint8_t* storage = nullptr;
    size_t storageSize = 0;

    // Every field 0: no entry, no storage.
    void Init();
    // Init, then the storage (at least kRecorderStorageBytes to hold every slot).
    void Attach(uint8_t* block, size_t size);
    // Selects a slot (a negative argument keeps the current one) and starts
    // over at frame 0. Playing: the slot's recorded length. Recording: the
    // entry is cleared and placed. Whether the slot has an entry.
    bool StartSlot(int32_t newSlot);
    // One battle frame: stores or plays the frame's two input words. 0 when
    // there is no slot entry (the input is 0 then), else 1.
    int32_t Step();
    // The recording cannot go on: overflow, the limit, or the slot's room.
    bool IsFull();

    // A slot entry's start offset and length in bytes.
    uint32_t EntryStart(int32_t k) const;
    uint32_t EntryLength(int32_t k) const;
    // Fixed slots, for a track that writes a slot's frames itself: the
    // entry cleared and placed at the slot's start; the length of what was
    // recorded (at most the slot's room); the entry emptied (no recording).
    void PlaceFixedEntry(int32_t k);
    void SetEntryLength(int32_t k, uint32_t bytes);
    void ClearEntry(int32_t k);
    // Where a slot's frames begin in the storage (null without storage or
    // for a slot outside 0-9), and how many bytes from there are the slot's.
    uint8_t* SlotData(int32_t k) const;
    size_t SlotRoom(int32_t k) const;
};

// The replay takeover: while a replay plays, a person takes over a side (or
// both) from the round's start. Recording, the takeover recorder keeps the
// person's input on slot 0 while the replay's streams still drive the
// fighters; playing, the recorder's slot 0 drives the side instead of the
// streams. The fighters the person drives are pad-driven meanwhile; their
// control bytes come back when the takeover stops.
struct ReplayTakeover {
    uint8_t active = 0;
    uint8_t coverBoth = 0;
    int32_t side = 0;
    int32_t otherSide = -1;
    uint8_t recording = 0;
    uint8_t restartRequest = 0;
    int32_t restartValue = 0;
    int32_t frameCounter = 0;
    int32_t frameLimit = 0;
    // Per side: the fighter's control byte before the takeover, and whether
    // it is to be given back.
    uint8_t padControl[2] = {};
    uint8_t restore[2] = {};
};
extern ReplayTakeover g_ReplayTakeover;

// Starts recording (record) or playing slot 0 for a side; the side's
// fighter (both sides' for playback) becomes pad-driven first.
void ReplayTakeover_Start(int32_t side, bool record);
// Back to the round's start: the seek loads the round's kept start once;
// the recorder idle at frame 0 until the takeover starts again from there
// (ReplayTakeover_Serve).
void ReplayTakeover_Restart();
// The takeover ends: the recorder idle, its slot 0 emptied, no seek, the
// marked sides' control bytes given back.
void ReplayTakeover_Stop();
// Each battle pass, after the seek's step and before the hash check: a
// takeover asked to start from the round's start begins once the seek has
// loaded it; the sides it plays read their pads in the battle's input
// (BtlReplayState::padSides); while a takeover runs, the fight is no longer
// the recorded one, so its round's state hashes are not compared.
void ReplayTakeover_Serve();
// The recording has filled its slot.
bool ReplayTakeover_AtLimit();
// A side's fighter driven by the pad (its control byte kept to give back).
void ReplayTakeover_ClearPadControl(int32_t side);
// Whether the replay's stream of a slot gives way to the takeover.
bool ReplayTakeover_TakesSlot(int32_t slot);

// The takeover's status over the battle: recording, its word centred over
// a dark box with the slot's progress under it; playing, its word at the
// bottom right. And the progress bar alone (done of total frames).
void ReplayPlayback_DrawStatus(const ReplayTakeover& takeover, const ReplayPlayback& recorder);
void ReplayPlayback_DrawBar(int32_t done, int32_t total);

// The two instances and their storage.
extern ReplayPlayback g_TrainingRecorder;
extern ReplayPlayback g_TakeoverRecorder;
// The wake-up's set-up: the takeover instance on its storage, idle; the
// training instance on its storage with fixed slots.
void ReplayPlayback_ResetTakeover();
void ReplayPlayback_SetupTraining();
