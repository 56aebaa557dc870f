// The replay's round records and file format: the run-length streams, the
// exact bytes of a fresh replay, the header rules, the bounded reader that
// refuses what a file cannot hold without touching the replay it was to fill,
// and the state-hash trailer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "files/disk_file.h"
#include "platform/os/folders.h"
#include "replay/replay_file.h"
#include "replay_synthetic.h"
#include "support/temp_folder.h"

namespace {

// Builds the stream through the recorder's own append, one call a frame, so the tests see the runs
// that recording would make.
ReplayInputStream Appended(const std::vector<uint8_t>& inputs) {
    ReplayInputStream stream;
    for (uint8_t input : inputs) ReplayInputStream_Append(stream, input);
    return stream;
}

// A run word keeps its length in the high byte and the input in the low one. 249 frames of 0x56
// fill one run to 248 (0xF8), and the last frame opens a second, 0x0156. An input that returns
// after another one starts a new run, so 1, 2, 1 gives three runs.
TEST(ReplayInputStream, AppendMergesOnlyWithTheLastRunUpTo248Frames) {
    struct Case {
        const char* name;
        std::vector<uint8_t> inputs;
        std::vector<uint16_t> runs;
    };
    const Case cases[] = {
        {"248 equal frames", std::vector<uint8_t>(248, 0x56), {0xF856}},
        {"249 equal frames", std::vector<uint8_t>(249, 0x56), {0xF856, 0x0156}},
        {"a, b, a", {1, 2, 1}, {0x0101, 0x0102, 0x0101}},
        {"a held, then b", {7, 7, 7, 0x10}, {0x0307, 0x0110}},
    };
    for (const Case& c : cases) {
        ReplayInputStream stream = Appended(c.inputs);
        EXPECT_EQ(stream.runs, c.runs) << c.name;
        EXPECT_EQ(stream.frames, int32_t(c.inputs.size())) << c.name;
        EXPECT_EQ(ReplayInputStream_TotalFrames(stream), int32_t(c.inputs.size())) << c.name;
    }
}

TEST(ReplayInputStream, PlaybackReadsEachFrameFromItsRunAndStopsAtTheEnd) {
    ReplayInputStream stream = Appended({3, 3, 0x21});
    // Append counts in the same frames field that playback advances, so a stream just recorded
    // must be set back before it can be played.
    stream.frames = stream.runIndex = 0;
    std::vector<uint8_t> played;
    while (true) {
        // The run is read before the step, because the step may move on to the next run. A step
        // that returns 0 had no frame left, and the word read before it is dropped. Here the runs
        // 0x0203 and 0x0121 play as 3, 3, 0x21.
        const uint16_t run = ReplayInputStream_Current(stream);
        if (!ReplayInputStream_Step(stream)) break;
        played.push_back(ReplayRun_Input(run));
    }
    EXPECT_EQ(played, (std::vector<uint8_t>{3, 3, 0x21}));
    EXPECT_EQ(stream.frames, 3);
    EXPECT_EQ(ReplayInputStream_Current(stream), 0);

    // A stream without runs gives run word 0, and a refused step moves no counter, so stepping
    // past the end cannot make the frame count drift.
    ReplayInputStream empty;
    EXPECT_EQ(ReplayInputStream_Current(empty), 0);
    EXPECT_EQ(ReplayInputStream_Step(empty), 0);
    EXPECT_EQ(empty.frames, 0);
    EXPECT_EQ(empty.runFrame, 0);
}

// The frame count of a set follows the streams' position, not their runs: 12 after recording 10
// and 12 frames, 0 after a rewind that keeps the runs.
TEST(ReplayInputSet, FramesIsTheLongestStreamAndRewindKeepsTheRuns) {
    ReplayInputSet set;
    // Inputs that alternate 0 and 1 make ten runs of one frame each, so a single step after the
    // rewind must land on the next run word, 0x0101.
    for (int32_t i = 0; i < 10; ++i) ReplayInputStream_Append(set.streams[0], uint8_t(i & 1));
    for (int32_t i = 0; i < 12; ++i) ReplayInputStream_Append(set.streams[2], 5);
    EXPECT_EQ(ReplayInputSet_Frames(set), 12);

    const std::vector<uint16_t> runs = set.streams[0].runs;
    ReplayInputSet_Rewind(set);
    EXPECT_EQ(ReplayInputSet_Frames(set), 0);
    EXPECT_EQ(set.streams[0].runs, runs);
    EXPECT_EQ(ReplayInputStream_Current(set.streams[0]), 0x0100);
    EXPECT_TRUE(ReplayInputSet_StepAll(set));
    EXPECT_EQ(set.roundFrame, 1);
    EXPECT_EQ(ReplayInputStream_Current(set.streams[0]), 0x0101);

    // Unlike the rewind, clearing drops the recorded data itself, and the hashes go with the runs
    // they belong to.
    set.stateHashes = {1, 2};
    ReplayInputSet_ClearStreams(set);
    EXPECT_TRUE(set.streams[0].runs.empty());
    EXPECT_EQ(ReplayInputStream_TotalFrames(set.streams[2]), 0);
    EXPECT_TRUE(set.stateHashes.empty());
}

// The packed byte takes its low four bits from the bottom of the word and its high four from bits
// 24 to 27: 0x05000006 gives 5 and 6, so 0x56, and unpacking puts both back.
TEST(ReplayInputWord, TheByteHoldsTheDirectionLowAndTheButtonsHigh) {
    EXPECT_EQ(ReplayInput_FromWord(0x05000006u), 0x56);
    EXPECT_EQ(ReplayInput_ToWord(0x56), 0x05000006u);
    EXPECT_EQ(ReplayInput_FromWord(0x00000000u), 0);
}

// Reads four bytes with no bounds check, so callers assert the size of the image first or pass an
// offset known to lie inside it.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) { return Le_ReadU32(bytes.data() + at); }

// A fresh replay with one round of empty streams.
TEST(ReplayFile, AFreshOneRoundReplayHasTheExactBytesOfTheFormat) {
    CReplayFile replay;
    // Asking for round 0 is enough to create it; the count of 1 at offset 220 below depends on
    // this.
    replay.Round(0);
    const std::vector<uint8_t> bytes = replay.WriteAll();
    // 224 header bytes, 140 of round words, 16 for four empty stream counts and 2960 of state make
    // 3340. It is an assert because the fixed offsets below would otherwise read past a shorter
    // image.
    ASSERT_EQ(bytes.size(), 3340u);
    EXPECT_EQ(std::memcmp(bytes.data(), "QRVNReplayFile\0\0", 16), 0);
    EXPECT_EQ(Word(bytes, 16), 0xC0000003u);
    EXPECT_EQ(Word(bytes, 40), 0xFFFFFFFFu);
    EXPECT_EQ(Word(bytes, 52), 2u);
    EXPECT_EQ(Word(bytes, 56), 0u);
    EXPECT_EQ(Word(bytes, 60), 2u);
    EXPECT_EQ(Word(bytes, 64), 2u);
    EXPECT_EQ(Word(bytes, 220), 1u);
    // The header ends with the round count at 220, so the first round starts four bytes later.
    const size_t round = 224;
    // Words 33 and 34 are the last of the round's 35 words (140 bytes), and they start at 255
    // rather than zero.
    EXPECT_EQ(Word(bytes, round + 33 * 4), 255u);
    EXPECT_EQ(Word(bytes, round + 34 * 4), 255u);
    // The 16 bytes are four run counts of zero. With runs in any stream the state would start
    // further on, so this offset holds only for empty streams.
    const size_t state = round + 140 + 16;
    // The state starts with its own size, this word included: 380 + 2960 is the end of the file.
    // Each of the three blocks checked below starts with its size too, at 8, 1212 and 2416 bytes
    // into the state.
    EXPECT_EQ(Word(bytes, state), 2960u);
    EXPECT_EQ(Word(bytes, state + 8), 1204u);
    EXPECT_EQ(Word(bytes, state + 8 + 12 * 4), 0x80000000u);
    EXPECT_EQ(Word(bytes, state + 8 + 1204), 1204u);
    EXPECT_EQ(Word(bytes, state + 8 + 2 * 1204), 136u);
}

// Run words are the exception to the little-endian words around them: five frames of 0x56 are the
// run 0x0556, stored as 05 56.
TEST(ReplayFile, RunWordsAreStoredLengthFirst) {
    CReplayFile replay;
    for (int32_t i = 0; i < 5; ++i) replay.Append(1, 0x56);
    const std::vector<uint8_t> bytes = replay.WriteAll();
    // Stream 0 is empty and takes only its four-byte count, so stream 1's count follows it
    // directly and its first run comes four bytes after that.
    const size_t stream1 = 224 + 140 + 4;
    EXPECT_EQ(Word(bytes, stream1), 1u);
    EXPECT_EQ(bytes[stream1 + 4], 0x05);
    EXPECT_EQ(bytes[stream1 + 5], 0x56);
}

// Compares what a file carries; file name, error text and playback position are left out. The
// assert on the round count returns from this helper only, which keeps the loop from indexing past
// the shorter replay, but the calling test goes on.
void ExpectSameReplay(const CReplayFile& a, const CReplayFile& b) {
    EXPECT_EQ(a.header, b.header);
    ASSERT_EQ(a.rounds.size(), b.rounds.size());
    for (size_t n = 0; n < a.rounds.size(); ++n) {
        EXPECT_EQ(std::memcmp(a.rounds[n].words, b.rounds[n].words, sizeof a.rounds[n].words), 0);
        EXPECT_EQ(a.rounds[n].state, b.rounds[n].state);
        EXPECT_EQ(a.rounds[n].stateHashes, b.rounds[n].stateHashes);
        for (int32_t slot = 0; slot < kReplaySlots; ++slot)
            EXPECT_EQ(a.rounds[n].streams[slot].runs, b.rounds[n].streams[slot].runs) << n << " " << slot;
    }
}

TEST(ReplayFile, WriteThenReadGivesTheSameReplayWithAndWithoutHashes) {
    for (const bool hashes : {false, true}) {
        ReplaySyntheticOptions options;
        options.rounds = 3;
        options.framesPerRound = 600;
        options.stateHashes = hashes;
        CReplayFile written = ReplaySynthetic_Make(options);
        // The reader cannot know this value, so it comes back as 0. It is set to 0 again before
        // the comparison, since header equality covers the field.
        written.header.sides[1].memoryOnly = 7;  // not in files
        const std::vector<uint8_t> bytes = written.WriteAll();
        CReplayFile read;
        ASSERT_EQ(read.ReadAll(bytes.data(), bytes.size()), 1) << read.errorText;
        written.header.sides[1].memoryOnly = 0;
        ExpectSameReplay(written, read);
        // One hash for every 60 frames: 600 frames give 10 a round.
        EXPECT_EQ(read.rounds[2].stateHashes.size(), hashes ? 10u : 0u);
        // Writing the read replay again also covers bytes that the field by field comparison does
        // not look at.
        EXPECT_EQ(read.WriteAll(), bytes);
    }
}

TEST(ReplayFile, AReplayWithoutHashesEndsAfterItsRounds) {
    ReplaySyntheticOptions options;
    options.rounds = 2;
    options.framesPerRound = 120;
    const std::vector<uint8_t> plain = ReplaySynthetic_Make(options).WriteAll();
    options.stateHashes = true;
    const std::vector<uint8_t> hashed = ReplaySynthetic_Make(options).WriteAll();
    // Same inputs, same bytes up to the trailer: tag, interval, 2 x (count, 2 hashes).
    ASSERT_EQ(hashed.size(), plain.size() + 8 + 2 * (4 + 2 * 8));
    // This form of std::equal takes no end for the second range, so it relies on the size assert
    // above: the hashed file is 48 bytes longer.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), hashed.begin()));
    EXPECT_EQ(Word(hashed, plain.size()), kReplayHashTag);
    EXPECT_EQ(Word(hashed, plain.size() + 4), 60u);
}

// Sets a little-endian word of a file image.
std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    // The image is taken by value, so a test can forge many variants from one good image. The
    // offset must leave room for four bytes.
    Le_WriteU32(bytes.data() + at, value);
    return bytes;
}

// The two checks differ on purpose. The reader takes a variant version as long as bit 31 is set,
// and then does not look at the magic; the header check wants all 16 magic bytes and this exact
// version. It answers 1 for a match, -1 for a file it cannot open, -2 for the magic and -3 for the
// version.
TEST(ReplayFile, TheReaderTakesOnlyReplaysOfThisGameAndTheHeaderCheckOnlyThisVersion) {
    TempFolder folder{"talvorin-replay-header"};
    CReplayFile fresh;
    fresh.Round(0);
    const std::vector<uint8_t> good = fresh.WriteAll();
    std::vector<uint8_t> tailBytes = good;
    // The magic text is 14 letters, so bytes 14 and 15 are its zero padding: the reader ignores
    // them, the header check compares them.
    tailBytes[14] = 'x';
    tailBytes[15] = 'y';
    // Both magic and version are wrong here, and the expected -2 shows that the header check looks
    // at the magic first.
    std::vector<uint8_t> otherMagic = WithWord(good, 16, 0xFFFFFFFFu);
    otherMagic[0] = 'Z';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t read;
        int32_t check;
    };
    // The last case is 19 bytes long, one short of the 16 magic bytes and the version word that
    // the header check needs, and it counts as a wrong magic.
    const Case cases[] = {
        {"this game's replay", good, 1, 1},
        {"bytes after the magic text", tailBytes, 1, -2},
        {"a variant version, any magic", otherMagic, 1, -2},
        {"a variant version", WithWord(good, 16, 0xFFFFFFFFu), 1, -3},
        {"bit 31 clear", WithWord(good, 16, 0x40000003u), 0, -3},
        {"this version with another magic", [&] { auto b = good; b[3] = 'X'; return b; }(), 0, -2},
        {"shorter than the check reads", std::vector<uint8_t>(good.begin(), good.begin() + 19), 0, -2},
    };
    for (const Case& c : cases) {
        CReplayFile replay;
        EXPECT_EQ(replay.ReadAll(c.bytes.data(), c.bytes.size()), c.read) << c.name;
        const std::string path = (folder.Path() / "case.rep").string();
        // The header check takes a path, not bytes, so each case goes to disk, over the file of
        // the case before.
        ASSERT_TRUE(DiskFile_WriteWhole(path, c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(ReplayFile_CheckHeader(path.c_str()), c.check) << c.name;
    }
    EXPECT_EQ(ReplayFile_CheckHeader((folder.Path() / "missing.rep").string().c_str()), -1);
}

TEST(ReplayFile, TheRoundCountLimitComesBeforeTheSizeCheck) {
    CReplayFile fresh;
    const std::vector<uint8_t> good = fresh.WriteAll();
    CReplayFile replay;
    // Both counts are refused, so only the error text tells which rule did it. 0x1E00000 is
    // 31,457,280, the first count that is too large; one less passes that rule and fails on the
    // missing bytes.
    const std::vector<uint8_t> tooMany = WithWord(good, 220, 0x1E00000u);
    EXPECT_EQ(replay.ReadAll(tooMany.data(), tooMany.size()), 0);
    EXPECT_EQ(replay.errorText, kReplayTooLargeText);
    const std::vector<uint8_t> justBelow = WithWord(good, 220, 0x1E00000u - 1);
    EXPECT_EQ(replay.ReadAll(justBelow.data(), justBelow.size()), 0);
    EXPECT_NE(replay.errorText, kReplayTooLargeText) << "31,457,279 rounds pass the size test, then run out of bytes";
    EXPECT_NE(replay.errorText.find("31457279 rounds announced"), std::string::npos) << replay.errorText;
}

TEST(ReplayFile, ZeroRoundsAreAReplayWithoutRounds) {
    CReplayFile empty;
    const std::vector<uint8_t> bytes = empty.WriteAll();
    // Without rounds the file is the header alone, ending in a count of 0.
    ASSERT_EQ(bytes.size(), 224u);
    CReplayFile replay;
    // The replay starts out with rounds, so the test shows that a successful read replaces them
    // instead of adding to them.
    replay.Round(2);
    ASSERT_EQ(replay.ReadAll(bytes.data(), bytes.size()), 1);
    EXPECT_TRUE(replay.rounds.empty());
}

// Every refusal leaves the replay it was to fill exactly as it was: a
// two-round replay cut at every length, a forged run count, a forged header.
TEST(ReplayFile, ARefusedReadChangesNothingButTheErrorText) {
    ReplaySyntheticOptions options;
    options.rounds = 2;
    options.framesPerRound = 300;
    options.stateHashes = true;
    const std::vector<uint8_t> bytes = ReplaySynthetic_Make(options).WriteAll();
    // Another seed and one round instead of two make the earlier content differ from the file, so
    // a partly applied read would show in the bytes.
    options.seed = 9;
    options.rounds = 1;
    const CReplayFile before = ReplaySynthetic_Make(options);
    const std::vector<uint8_t> beforeBytes = before.WriteAll();

    // Cut anywhere, the replay is refused, except where the rounds end: a
    // replay without a trailer.
    const size_t roundsEnd = bytes.size() - (8 + 2 * (4 + 5 * 8));
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly length bytes, so that AddressSanitizer sees any read past it.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        // Each length starts from a new copy, because the one accepted cut replaces the content
        // and would spoil the comparison for every longer cut.
        CReplayFile replay = before;
        const int32_t read = replay.ReadAll(cut.data(), cut.size());
        if (length != roundsEnd) {
            ASSERT_EQ(read, 0) << length;
            EXPECT_FALSE(replay.errorText.empty()) << length;
            ASSERT_EQ(replay.WriteAll(), beforeBytes) << length;
        } else {
            ASSERT_EQ(read, 1) << length;
            // The earlier replay had one round, so two rounds prove that the content came from the
            // cut file.
            EXPECT_EQ(replay.rounds.size(), 2u);
            EXPECT_TRUE(replay.rounds[0].stateHashes.empty()) << length;
        }
    }

    // The offset is the run count of round 0's stream 0, right behind the round's 35 words. The
    // count must be refused against the bytes that are left, before it is used as a size.
    const std::vector<uint8_t> forgedRuns = WithWord(bytes, 224 + 140, 0x7FFFFFFFu);
    CReplayFile replay = before;
    EXPECT_EQ(replay.ReadAll(forgedRuns.data(), forgedRuns.size()), 0);
    EXPECT_NE(replay.errorText.find("2147483647 run words"), std::string::npos) << replay.errorText;
    EXPECT_EQ(replay.WriteAll(), beforeBytes);
    // Version 1 has bit 31 clear, which the reader refuses. The replay is the one that survived
    // the forged run count, so this also covers two refusals in a row.
    const std::vector<uint8_t> forgedHeader = WithWord(bytes, 16, 1);
    EXPECT_EQ(replay.ReadAll(forgedHeader.data(), forgedHeader.size()), 0);
    EXPECT_EQ(replay.WriteAll(), beforeBytes);
}

// The state hashes are what shows that a playback repeats the match: a
// trailer that is not whole, or bytes after it, refuse the replay, so that
// altered inputs cannot pass as a replay "without hashes".
TEST(ReplayFile, ADamagedTrailerIsRefused) {
    ReplaySyntheticOptions options;
    options.rounds = 2;
    options.framesPerRound = 180;
    options.stateHashes = true;
    const std::vector<uint8_t> bytes = ReplaySynthetic_Make(options).WriteAll();
    // 180 frames give three hashes a round, so the trailer is 8 + 2 x 28 = 64 bytes, counted back
    // from the end because the runs make the rounds vary in length.
    const size_t trailer = bytes.size() - (8 + 2 * (4 + 3 * 8));
    auto extended = [&](std::vector<uint8_t> extra) {
        std::vector<uint8_t> b = bytes;
        b.insert(b.end(), extra.begin(), extra.end());
        return b;
    };
    const std::vector<uint8_t> rounds(bytes.begin(), bytes.begin() + std::ptrdiff_t(trailer));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* refusal;  // null: read, with this many hashes a round
        size_t hashes;
    };
    // Zero bytes right after the rounds count as no trailer, but a nonzero byte there is read as a
    // wrong tag, and behind a real trailer even zeros are refused. The count 0x20000000 times 8
    // bytes is exactly 2^32, which would wrap to 0 in 32 bits. A count of 5 would fit in the 52
    // bytes left, so only the round's length of 180 frames rules it out.
    const Case cases[] = {
        {"whole", bytes, nullptr, 3},
        {"no trailer", rounds, nullptr, 0},
        {"zero padding after the rounds", [&] { auto b = rounds; b.resize(b.size() + 500); return b; }(), nullptr, 0},
        {"another tag", WithWord(bytes, trailer, 0x12345678u), "are not state hashes", 0},
        {"another interval", WithWord(bytes, trailer + 4, 30), "every 30 frames", 0},
        {"a count past the end", WithWord(bytes, trailer + 8, 0x20000000u), "announces 536870912 state hashes", 0},
        {"a count the round cannot have", WithWord(bytes, trailer + 8, 5), "announces 5 state hashes", 0},
        {"cut in the last hash", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), "announces 3 state hashes", 0},
        {"cut before a count", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(trailer + 10)),
         "cut before round 0's count", 0},
        {"one byte after the trailer", extended({1}), "1 bytes follow the state hashes", 0},
        {"zero bytes after the trailer", extended({0, 0, 0, 0}), "4 bytes follow the state hashes", 0},
        {"bytes after the rounds", [&] { auto b = rounds; b.push_back(7); return b; }(), "are not state hashes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReplayFile replay;
        const int32_t read = replay.ReadAll(c.bytes.data(), c.bytes.size());
        if (c.refusal) {
            EXPECT_EQ(read, 0);
            EXPECT_NE(replay.errorText.find(c.refusal), std::string::npos) << replay.errorText;
            // The replay was new, so no rounds means that nothing read before the damaged trailer
            // was kept.
            EXPECT_TRUE(replay.rounds.empty());
            continue;
        }
        ASSERT_EQ(read, 1) << replay.errorText;
        ASSERT_EQ(replay.rounds.size(), 2u);
        EXPECT_EQ(replay.rounds[1].stateHashes.size(), c.hashes);
        EXPECT_EQ(replay.rounds[0].stateHashes.size(), c.hashes);
        // The same options and seed build the same inputs again, so the runs can be compared with
        // a newly made replay.
        EXPECT_EQ(replay.rounds[1].streams[0].runs, ReplaySynthetic_Make(options).rounds[1].streams[0].runs);
    }
}

TEST(ReplayFile, FilesAreWrittenWholeAndAMissingFileFails) {
    TempFolder user{"talvorin-replay-files"};
    // Paths that start with "./" are resolved against this folder, so the test writes into its
    // temporary folder and not into the working directory.
    Os_SetUserFolder(user.Path().string());
    ReplaySyntheticOptions options;
    options.rounds = 2;
    options.framesPerRound = 240;
    const CReplayFile written = ReplaySynthetic_Make(options);
    // The test does not create the Replay folder itself; saving has to work without it.
    ASSERT_TRUE(written.SaveFile("./Replay/a.rep"));
    EXPECT_TRUE(std::filesystem::exists(user.Path() / "Replay" / "a.rep"));
    EXPECT_EQ(ReplayFile_CheckHeader("./Replay/a.rep"), 1);

    CReplayFile replay;
    ASSERT_EQ(replay.LoadFile("./Replay/a.rep"), 1) << replay.errorText;
    EXPECT_EQ(replay.fileName, "./Replay/a.rep");
    ExpectSameReplay(written, replay);

    // A failed load sets the error text only: the name and content of the last good load stay, so
    // the two still belong together.
    EXPECT_EQ(replay.LoadFile("./Replay/missing.rep"), 0);
    EXPECT_EQ(replay.fileName, "./Replay/a.rep");
    EXPECT_FALSE(replay.errorText.empty());
    ExpectSameReplay(written, replay);
}

}  // namespace
