// The replay controller's block of the battle-state snapshot: each stream
// keeps only its last 60 run words and reads back over the older ones in
// memory; the whole controller comes back as it was saved; a block that is
// cut short or does not join the words in memory is refused and changes
// nothing; and the seek's own saves leave the block out.
#include <gtest/gtest.h>

#include <vector>

#include "files/byte_order.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_state_block.h"

namespace {

// The four counters take 4 bytes each. Then come two 32-bit counts, the words saved at byte 16 and
// the words the whole stream has at byte 20, so the run words start at byte 24.
constexpr size_t kCountsAt = 16;  // after the four counters
constexpr size_t kRunsAt = 24;

// The word depends on its index alone, so StreamOf(40) holds exactly the first 40 words of
// StreamOf(100), and a saved tail can join a shorter stream. Index 40 gives length 40 % 7 + 1 = 6
// and input 1480 & 0xFF = 0xC8, so the word is 0x06C8.
uint16_t RunWord(size_t i) { return uint16_t((i % 7 + 1) << 8 | (i * 37 & 0xFF)); }

// The counters follow from the length, so streams of different lengths differ in them too: 100
// words give frames 300, totalFrames 400 and runIndex 50. A load that left the old counters in
// place would be seen.
ReplayInputStream StreamOf(size_t runs) {
    ReplayInputStream stream;
    for (size_t i = 0; i < runs; ++i) stream.runs.push_back(RunWord(i));
    stream.frames = int32_t(runs * 3);
    stream.totalFrames = int32_t(runs * 4);
    stream.runIndex = uint32_t(runs / 2);
    stream.runFrame = 1;
    return stream;
}

void ExpectSameStream(const ReplayInputStream& a, const ReplayInputStream& b, const char* what) {
    EXPECT_EQ(a.runs, b.runs) << what;
    EXPECT_EQ(a.frames, b.frames) << what;
    EXPECT_EQ(a.totalFrames, b.totalFrames) << what;
    EXPECT_EQ(a.runIndex, b.runIndex) << what;
    EXPECT_EQ(a.runFrame, b.runFrame) << what;
}

TEST(ReplayStateBlock, AStreamWritesItsLastSixtyRunWordsAndReadsBackOverTheOlderOnes) {
    struct Case {
        const char* what;
        size_t runs;
        size_t saved;
    };
    const Case cases[] = {
        {"100 run words: words 40 to 99", 100, 60},
        {"10 run words: all of them", 10, 10},
        {"exactly 60", 60, 60},
        {"an empty stream", 0, 0},
    };
    for (const Case& c : cases) {
        const ReplayInputStream stream = StreamOf(c.runs);
        std::vector<uint8_t> block(1024);
        const size_t length = ReplayInputStream_SaveTail(stream, block.data(), block.size());
        // For 100 words this is 24 + 2 * 60 = 144 bytes. The reads below rely on it, so a wrong
        // length ends the test here.
        ASSERT_EQ(length, kRunsAt + 2 * c.saved) << c.what;
        EXPECT_EQ(Be_ReadU32(&block[kCountsAt]), c.saved) << c.what;
        // With the saved count this places the tail: 100 - 60 = 40 is the index of its first word.
        EXPECT_EQ(Be_ReadU32(&block[kCountsAt + 4]), c.runs) << c.what;
        for (size_t i = 0; i < c.saved; ++i) {
            const uint16_t word = stream.runs[c.runs - c.saved + i];
            EXPECT_EQ(block[kRunsAt + 2 * i], word & 0xFF) << c.what << ": input byte first";
            EXPECT_EQ(block[kRunsAt + 2 * i + 1], word >> 8) << c.what << ": then the run length";
        }
        // Back into a stream that holds the same older words and a tail that
        // a later frame changed.
        ReplayInputStream later = StreamOf(c.runs - c.saved);
        // The load has to replace these two words, not append after them. In the case of the empty
        // stream it has to remove them.
        later.runs.push_back(0x0101);
        later.runs.push_back(0x0203);
        EXPECT_EQ(ReplayInputStream_LoadTail(later, block.data(), length), length) << c.what;
        ExpectSameStream(later, stream, c.what);
    }
}

TEST(ReplayStateBlock, ATailThatDoesNotJoinTheWordsInMemoryOrIsCutShortIsRefused) {
    const ReplayInputStream stream = StreamOf(100);
    std::vector<uint8_t> block(1024);
    const size_t length = ReplayInputStream_SaveTail(stream, block.data(), block.size());
    // 39 older words in memory, the tail starts at word 40.
    ReplayInputStream shortMemory = StreamOf(39);
    // A refused load must leave the stream as it was, counters included, so a copy is kept to
    // compare with.
    const ReplayInputStream before = shortMemory;
    EXPECT_EQ(ReplayInputStream_LoadTail(shortMemory, block.data(), length), 0u);
    ExpectSameStream(shortMemory, before, "not joined");
    ReplayInputStream full = StreamOf(100);
    // One byte less cuts the last run word in half.
    EXPECT_EQ(ReplayInputStream_LoadTail(full, block.data(), length - 1), 0u);
    Be_WriteU32(&block[kCountsAt], 61);  // more than a block ever saves
    EXPECT_EQ(ReplayInputStream_LoadTail(full, block.data(), length), 0u);
}

// The tests work on the global controller and seek. Both are reset before and after each test, so
// a busy flag left by a failed assertion doesn't reach the next one.
class ReplayControllerBlockTest : public testing::Test {
protected:
    void SetUp() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
        ReplayController& c = g_ReplayCtl;
        c.mode = kReplayCtlRecord;
        c.paused = 1;
        c.flagA = 1;
        c.inputDisplayShown = 1;
        c.battleRoundSeen = 2;
        c.hashedFrame = 120;
        c.replay.header.winner = 1;
        c.replay.header.date[0] = 2026;
        c.replay.header.sides[1].chara = 3;
        c.replay.header.sides[0].memoryOnly = 9;
        for (uint32_t r = 0; r < 3; ++r) {
            ReplayInputSet& round = c.replay.Round(r);
            ReplayInputSet_Init(round);
            round.words[4] = 1000 + r;
            round.roundFrame = int32_t(200 + r);
            round.state.sides[0].record[17] = r;
            round.state.slots[2].carried = 5;
            // Slot 0 gets 0, 40 and 80 words over the three rounds, so the block holds an empty
            // stream, one saved whole and one of which only words 20 to 79 are saved.
            for (int32_t slot = 0; slot < kReplaySlots; ++slot) round.streams[slot] = StreamOf(40 * r + size_t(slot));
        }
        c.replay.currentRound = 2;
    }
    void TearDown() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
    }

    static std::vector<uint8_t> Save() {
        std::vector<uint8_t> block(1 << 16);
        // A save that returns 0 leaves an empty vector, which is why the tests check for that
        // first.
        block.resize(ReplayCtl_SaveState(block.data(), block.size()));
        return block;
    }
};

TEST_F(ReplayControllerBlockTest, TheControllerComesBackAsSavedAfterLaterFramesChangedIt) {
    const std::vector<uint8_t> block = Save();
    ASSERT_FALSE(block.empty());
    const std::vector<uint8_t> file = g_ReplayCtl.replay.WriteAll();
    const ReplayController kept = g_ReplayCtl;

    // Frames later: inputs appended, a round begun, the mode changed.
    ReplayController& c = g_ReplayCtl;
    // Each slot gets every fourth frame's number, so its input changes at every append. The words
    // go behind those already in round 2, and the older words that the saved tails must join stay
    // untouched.
    for (int32_t frame = 0; frame < 50; ++frame) c.replay.Append(frame % 4, uint8_t(frame));
    c.replay.currentRound = 3;
    c.replay.Append(0, 0x16);
    c.mode = kReplayCtlOff;
    c.paused = 0;
    c.battleRoundSeen = 3;
    c.hashedFrame = 0;
    c.replay.header.winner = -1;

    EXPECT_EQ(ReplayCtl_LoadState(block.data(), block.size()), block.size());
    EXPECT_EQ(c.replay.WriteAll(), file);
    EXPECT_EQ(c.replay.header, kept.replay.header) << "the memory-only words too";
    // The round begun at index 3 after the save has to be gone again.
    EXPECT_EQ(c.replay.rounds.size(), 3u);
    EXPECT_EQ(c.replay.currentRound, 2u);
    EXPECT_EQ(c.mode, kReplayCtlRecord);
    EXPECT_EQ(c.paused, 1);
    EXPECT_EQ(c.flagA, 1);
    EXPECT_EQ(c.inputDisplayShown, 1);
    EXPECT_EQ(c.battleRoundSeen, 2);
    EXPECT_EQ(c.hashedFrame, 120);
    // The streams are also compared directly, with runIndex and runFrame, so the check doesn't
    // rest on what WriteAll puts out.
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(c.replay.rounds[r].roundFrame, kept.replay.rounds[r].roundFrame);
        for (int32_t slot = 0; slot < kReplaySlots; ++slot)
            ExpectSameStream(c.replay.rounds[r].streams[slot], kept.replay.rounds[r].streams[slot], "stream");
    }
}

TEST_F(ReplayControllerBlockTest, ACutOrDamagedBlockIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> block = Save();
    ASSERT_FALSE(block.empty());
    ReplayController& c = g_ReplayCtl;
    // Memory must differ from the block here. Otherwise a refused load that had already copied
    // some of it would write equal values and go unnoticed.
    c.replay.Append(1, 0x22);
    const std::vector<uint8_t> file = c.replay.WriteAll();
    // The step is odd, so the cuts fall at changing places within the 2 and 4 byte fields. The
    // first cut is an empty block.
    for (size_t cut = 0; cut < block.size(); cut += 97) {
        EXPECT_EQ(ReplayCtl_LoadState(block.data(), cut), 0u) << "cut at " << cut;
        ASSERT_EQ(c.replay.WriteAll(), file) << "cut at " << cut;
    }
    std::vector<uint8_t> badMode = block;
    // The block begins with the mode as a big-endian 32-bit word.
    Be_WriteU32(badMode.data(), 7);
    EXPECT_EQ(ReplayCtl_LoadState(badMode.data(), badMode.size()), 0u);
    std::vector<uint8_t> badCount = block;
    // The round count is the block's eighth 32-bit word, at byte 28.
    Be_WriteU32(badCount.data() + 7 * 4, 4);  // four rounds announced, three held
    EXPECT_EQ(ReplayCtl_LoadState(badCount.data(), badCount.size()), 0u);
    EXPECT_EQ(c.replay.WriteAll(), file);
    EXPECT_EQ(c.mode, kReplayCtlRecord);
}

TEST_F(ReplayControllerBlockTest, WhileTheSeekIsBusyTheBlockUsesNoBytesEitherWay) {
    const std::vector<uint8_t> block = Save();
    ASSERT_FALSE(block.empty());
    g_ReplaySeek.busy = 1;
    // The buffer is as large as the block saved before, so the 0 below comes from the busy seek
    // and not from a lack of room.
    std::vector<uint8_t> out(block.size());
    EXPECT_EQ(ReplayCtl_SaveState(out.data(), out.size()), 0u);
    // A refused load returns 0 as well, so this call is what tells a block left out on purpose
    // from a bad one.
    EXPECT_TRUE(ReplayCtl_StateBlockAbsent());
    // The block holds kReplayCtlRecord, so a load that acted in spite of the busy seek would show
    // in the mode.
    g_ReplayCtl.mode = kReplayCtlOff;
    EXPECT_EQ(ReplayCtl_LoadState(block.data(), block.size()), 0u);
    EXPECT_EQ(g_ReplayCtl.mode, kReplayCtlOff);
    g_ReplaySeek.busy = 0;
    EXPECT_FALSE(ReplayCtl_StateBlockAbsent());
}

}  // namespace
