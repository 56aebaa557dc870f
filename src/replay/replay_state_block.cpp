/*
 * Saves the replay controller's state into a byte block and puts it back, so that frames can be
 * taken back and run again. To keep the block small, a stream stores its counters and only its
 * last run words; the earlier ones must still be in memory at the load. Saving and loading share
 * the same visit functions, which keeps the field order equal in both directions. A load reads the
 * block twice, first to check it and then to apply it. While g_ReplaySeek.busy is set, both saving
 * and loading the controller's state give 0.
 */
#include "replay/replay_state_block.h"

#include <algorithm>

#include "files/snapshot_archive.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"

namespace {

constexpr uint32_t kBlockStreams = kReplaySlots;
constexpr size_t kStreamFixedBytes = 6 * 4;
// The least one round takes in the block: its words, five more (word32 to word34, the stream count
// and roundFrame), the state, and six counters for each stream with no run words. A field added to
// VisitRoundWords or WriteTail has to be counted here too.
constexpr size_t kRoundMinBytes = (kReplayRoundWords + 5) * 4 + kReplayRoundStateBytes + kBlockStreams * kStreamFixedBytes;

// Header is deduced as const when saving and as mutable when loading, so one list of fields serves
// both. Changing the order here changes the block's layout.
template <typename Ar, typename Header>
void VisitHeader(Ar& ar, Header& h) {
    ar.Ints(h.magic);
    ar.Int(h.version);
    ar.Int(h.spare);
    ar.Ints(h.date);
    ar.Int(h.info0);
    ar.Int(h.winner);
    ar.Int(h.settingA);
    ar.Int(h.settingB);
    ar.Ints(h.rule);
    for (auto& side : h.sides) {
        ar.Int(side.cpu);
        ar.Int(side.chara);
        ar.Int(side.memoryOnly);
        ar.Int(side.colour);
        ar.Ints(side.colourDesc);
    }
}

// The round's words and state, without its streams.
template <typename Ar, typename Round>
void VisitRoundWords(Ar& ar, Round& round) {
    ar.Ints(round.words);
    ar.Int(round.word32);
    ar.Int(round.word33);
    ar.Int(round.word34);
    // When writing, this stays the constant and the test below cannot fail. When reading, it is
    // replaced by the block's number, and a block made for another number of streams is refused.
    uint32_t streams = kBlockStreams;
    ar.Int(streams);
    if (streams != kBlockStreams) ar.Fail();
    ar.Int(round.roundFrame);
    auto& state = round.state;
    ar.Int(state.size);
    ar.Int(state.roundFlag);
    for (auto& side : state.sides) {
        ar.Int(side.size);
        ar.Int(side.markCount);
        ar.Ints(side.markKinds);
        ar.Int(side.flags);
        ar.Ints(side.spare);
        ar.Ints(side.record);
    }
    for (auto& slot : state.slots) {
        ar.Int(slot.size);
        ar.Int(slot.carried);
        ar.Ints(slot.spare);
    }
}

// Holds a stream's values until they have passed the checks. runs points into the block itself, so
// the block must stay in place until ApplyTail is done.
struct StreamTail {
    int32_t frames = 0, totalFrames = 0, runFrame = 0;
    uint32_t runIndex = 0, saved = 0, count = 0;
    const uint8_t* runs = nullptr;
};

// One stream's counters and tail read; `inMemory` run words precede the
// tail in the stream it goes back into.
bool ReadTail(SnapReader& ar, const uint8_t* base, size_t inMemory, StreamTail& tail) {
    ar.Int(tail.frames);
    ar.Int(tail.totalFrames);
    ar.Int(tail.runIndex);
    ar.Int(tail.runFrame);
    ar.Int(tail.saved);
    ar.Int(tail.count);
    // saved is compared with count first, so the subtraction cannot wrap below zero. With count 10
    // and saved 4, the stream must still hold at least 6 words, or there would be a gap before the
    // tail.
    if (ar.Failed() || tail.saved > uint32_t(kReplayTailRuns) || tail.saved > tail.count ||
        tail.count - tail.saved > inMemory) {
        ar.Fail();
        return false;
    }
    // The words are read only to move the reader on and to find a block that ends too early;
    // ApplyTail decodes them from this position. base must therefore be the start of the reader's
    // input.
    const size_t at = ar.Position();
    for (uint32_t i = 0; i < tail.saved; ++i) {
        uint16_t word = 0;
        ar.Int(word);
    }
    tail.runs = base + at;
    return !ar.Failed();
}

void ApplyTail(ReplayInputStream& stream, const StreamTail& tail) {
    stream.frames = tail.frames;
    stream.totalFrames = tail.totalFrames;
    stream.runIndex = tail.runIndex;
    stream.runFrame = tail.runFrame;
    // Resizing keeps the front words and drops those recorded since the save. A stream now at 12
    // words, with count 10 and saved 4, is cut to 10, and words 6 to 9 are then rewritten from the
    // block.
    stream.runs.resize(tail.count);
    const size_t first = tail.count - tail.saved;
    for (uint32_t i = 0; i < tail.saved; ++i)
        stream.runs[first + i] = uint16_t(tail.runs[2 * i] | tail.runs[2 * i + 1] << 8);
}

// Reads the block; with apply unset only checks it. The rounds of the list
// before the load decide how many run words of each stream stay in memory.
size_t ReadBlock(const uint8_t* in, size_t size, bool apply) {
    ReplayController& c = g_ReplayCtl;
    SnapReader ar(in, size);
    int32_t words[8] = {};
    ar.Ints(words);
    if (ar.Failed() || words[0] < kReplayCtlOff || words[0] > kReplayCtlPlay) return 0;
    ReplayFileHeader header;
    VisitHeader(ar, header);
    size_t rounds = 0;
    ar.Count(rounds, kRoundMinBytes);
    // The number of rounds is in the block twice, in the eighth word and before the rounds, and
    // the two must agree.
    if (ar.Failed() || size_t(uint32_t(words[7])) != rounds) return 0;
    // Taken before the resize, which may add empty rounds or drop those begun after the save. A
    // round that was not in the list has no words in memory, so its streams must lie wholly in
    // their tails.
    const size_t liveRounds = c.replay.rounds.size();
    if (apply) c.replay.rounds.resize(rounds);
    ReplayInputSet scratch;
    for (size_t r = 0; r < rounds; ++r) {
        // The checking pass reads every round into one scratch set, leaving the live rounds as
        // they are.
        ReplayInputSet& round = apply ? c.replay.rounds[r] : scratch;
        VisitRoundWords(ar, round);
        for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
            const size_t inMemory = r < liveRounds ? c.replay.rounds[r].streams[slot].runs.size() : 0;
            StreamTail tail;
            if (!ReadTail(ar, in, inMemory, tail)) return 0;
            if (apply) ApplyTail(round.streams[slot], tail);
        }
    }
    int32_t battleRoundSeen = -1, hashedFrame = 0;
    ar.Int(battleRoundSeen);
    ar.Int(hashedFrame);
    if (ar.Failed()) return 0;
    if (apply) {
        c.mode = words[0];
        c.paused = words[1];
        c.recordingEnabled = words[2];
        c.flagA = words[3];
        c.inputDisplayShown = words[4];
        c.replay.currentRound = uint32_t(words[5]);
        c.replay.spare = words[6];
        c.replay.header = header;
        c.battleRoundSeen = battleRoundSeen;
        c.hashedFrame = hashedFrame;
        // The hashes are not in the block: while recording, those of the
        // current round's frames after the last one hashed before the save
        // belong to frames that are taken back (a prediction), which may
        // never run again (the real inputs ending the round or the match
        // first). A frame that does run again hashes itself again.
        if (c.mode == kReplayCtlRecord && c.replay.currentRound < c.replay.rounds.size()) {
            std::vector<uint64_t>& hashes = c.replay.rounds[c.replay.currentRound].stateHashes;
            // Keeps one hash for each full interval up to hashedFrame: at three intervals the
            // first three stay. A negative frame counts as 0, as its cast to size_t would be huge,
            // and the min stops the list from growing.
            hashes.resize(std::min(hashes.size(), size_t(std::max(hashedFrame, 0) / kReplayHashInterval)));
        }
    }
    return ar.Position();
}

void WriteTail(SnapWriter& ar, const ReplayInputStream& stream) {
    const uint32_t count = uint32_t(stream.runs.size());
    // A stream shorter than the limit is saved whole, and its load then needs nothing from memory.
    const uint32_t saved = std::min<uint32_t>(count, kReplayTailRuns);
    ar.Int(stream.frames);
    ar.Int(stream.totalFrames);
    ar.Int(stream.runIndex);
    ar.Int(stream.runFrame);
    ar.Int(saved);
    ar.Int(count);
    for (uint32_t i = count - saved; i < count; ++i) {
        // Low byte first, as ApplyTail puts the words together.
        ar.Int(uint8_t(stream.runs[i] & 0xFF));
        ar.Int(uint8_t(stream.runs[i] >> 8));
    }
}

}  // namespace

size_t ReplayInputStream_SaveTail(const ReplayInputStream& stream, uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    WriteTail(ar, stream);
    return ar.Failed() ? 0 : ar.Position();
}

size_t ReplayInputStream_LoadTail(ReplayInputStream& stream, const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    StreamTail tail;
    // ReadTail fills only the local tail, so a refused block leaves the stream unchanged.
    if (!ReadTail(ar, in, stream.runs.size(), tail)) return 0;
    ApplyTail(stream, tail);
    return ar.Position();
}

bool ReplayCtl_StateBlockAbsent() { return g_ReplaySeek.busy != 0; }

size_t ReplayCtl_SaveState(uint8_t* out, size_t room) {
    if (ReplayCtl_StateBlockAbsent()) return 0;
    const ReplayController& c = g_ReplayCtl;
    SnapWriter ar(out, room);
    const int32_t words[8] = {c.mode, c.paused, c.recordingEnabled, c.flagA, c.inputDisplayShown,
                              int32_t(c.replay.currentRound), c.replay.spare, int32_t(c.replay.rounds.size())};
    ar.Ints(words);
    VisitHeader(ar, c.replay.header);
    ar.Count(c.replay.rounds.size(), kRoundMinBytes);
    for (const ReplayInputSet& round : c.replay.rounds) {
        VisitRoundWords(ar, round);
        for (const ReplayInputStream& stream : round.streams) WriteTail(ar, stream);
    }
    ar.Int(c.battleRoundSeen);
    ar.Int(c.hashedFrame);
    return ar.Failed() ? 0 : ar.Position();
}

size_t ReplayCtl_LoadState(const uint8_t* in, size_t size) {
    if (ReplayCtl_StateBlockAbsent()) return 0;
    // The applying pass changes rounds as it goes, so an error found halfway would leave the
    // controller half loaded. This first pass finds it while nothing has been changed.
    const size_t length = ReadBlock(in, size, false);
    if (length == 0) return 0;
    return ReadBlock(in, size, true);
}
