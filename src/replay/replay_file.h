// One replay in memory and its file format: the header that describes the
// match and the list of round records (replay_input_stream.h). The same bytes
// are the ".rep" files in "./Replay", the replay data of the replay save
// slots and what the replay board sends, so a replay may come from anywhere:
// the reader checks every count against the bytes it was given and refuses a
// replay that announces more than it holds.
//
// File layout (little-endian except the run words):
//   0    16  "QRVNReplayFile", 00 00
//   16   4   version 0xC0000003
//   20   4   spare word
//   24   12  date of saving: year, month, day, hour, minute, second (u16)
//   36   4   info word: bit 0 set when the match was played online
//   40   4   winner side: 0, 1, or -1 for none
//   44   8   battle settings A and B
//   52   16  rule: level, damage level, rounds to win, time kind
//   68   76  side 1P: CPU flag, character, colour word, 16 colour words
//   144  76  side 2P
//   220  4   round count, then each round:
//        35 x u32 round words; four streams (u32 run count N, N run words
//        stored high byte first: run length, input byte); the round state
//        (u32 2960, u32 round flag, two side blocks of 301 words, four slot
//        blocks of 34 words).
// After the last round a replay may carry the recorded battle's state hashes:
// u32 tag "HASH", u32 interval in frames (60), then per round u32 count (at
// most one per 60 frames of the round, plus one) and that many u64 hashes of
// frames 60, 120, ..., and nothing after them. A replay without hashes ends
// after its rounds (or zero bytes follow, a slot's padding).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_input_stream.h"

constexpr uint32_t kReplayVersion = 0xC0000003u;
constexpr char kReplayMagic[] = "QRVNReplayFile";
constexpr size_t kReplayMagicBytes = 16;
constexpr size_t kReplayHeaderBytes = 220;
// Counts of this many rounds or more are refused before anything else.
constexpr uint32_t kReplayRoundCountLimit = 0x1E00000u;
// The smallest round in a file: its words, four empty streams, the round state.
constexpr size_t kReplayRoundMinBytes = 140 + 16 + kReplayRoundStateBytes;
constexpr int32_t kReplayColourWords = 16;
constexpr int32_t kReplayRuleWords = 4;
constexpr uint32_t kReplayHashTag = 0x48534148u;  // "HASH"
// The info word's bit of a match played online: a few of the battle's rules
// differ there (a knock-out hit keeps its own vector), and the playback
// follows the same rules or it would not repeat the match.
constexpr uint32_t kReplayInfoPlayedOnline = 0x1u;
// The bit of an online ranked match: the match closes with the ranked
// result's display, which the playback runs too.
constexpr uint32_t kReplayInfoRanked = 0x2u;
constexpr int32_t kReplayHashInterval = 60;
// The error text of a replay that announces too many rounds.
constexpr const char* kReplayTooLargeText = "リプレイファイルのサイズが大きすぎる";

struct ReplayFileSide {
    uint32_t cpu = 0;
    uint32_t chara = 0;
    uint32_t memoryOnly = 0;  // not in files
    uint32_t colour = 0;      // bits 0-15 colour, 16-23 second selection byte
    uint32_t colourDesc[kReplayColourWords] = {};
    bool operator==(const ReplayFileSide&) const = default;
};

struct ReplayFileHeader {
    uint8_t magic[kReplayMagicBytes] = {'Q', 'R', 'V', 'N', 'R', 'e', 'p', 'l', 'a', 'y', 'F', 'i', 'l', 'e', 0, 0};
    uint32_t version = kReplayVersion;
    uint32_t spare = 0;
    uint16_t date[6] = {};
    uint32_t info0 = 0;  // kReplayInfoPlayedOnline, kReplayInfoRanked; the other bits 0
    int32_t winner = -1;
    uint32_t settingA = 0;  // the stage the match was fought on
    uint32_t settingB = 0;
    uint32_t rule[kReplayRuleWords] = {2, 0, 2, 2};  // level, damage level, rounds to win, time kind
    ReplayFileSide sides[kReplaySides];
    bool operator==(const ReplayFileHeader&) const = default;
};

class CReplayFile {
public:
    virtual ~CReplayFile() = default;

    // The whole replay in the file format. The magic and the version are
    // always this game's, whatever a refused read left in memory, so that a
    // replay object reused for the next recording never writes a bad file.
    // The hash trailer follows only when a round holds hashes.
    std::vector<uint8_t> WriteAll() const;
    // Reads a replay from size bytes; 1 when it was taken, 0 when refused. A
    // refused replay changes nothing here but the error text, which says why
    // (a count of 0x1E00000 rounds or more leaves kReplayTooLargeText); the
    // reason also goes to the log. A damaged hash trailer (cut, another tag
    // or interval, counts the rounds cannot have, bytes after it) is a
    // refusal like any other damage.
    int32_t ReadAll(const uint8_t* data, size_t size);
    // Reads a replay file through the file layer and keeps its path as the
    // file name; 0 when the file cannot be read or is refused.
    int32_t LoadFile(const char* path);
    // Writes the replay as a whole new file (temporary name, then rename),
    // making its folder first; false when it could not be written.
    bool SaveFile(const char* path) const;

    // Round n, the list grown to n + 1 records when n is beyond it.
    ReplayInputSet& Round(uint32_t n);
    // Round n's state copied out (false when n is beyond the list) or in
    // (growing the list).
    bool CopyRoundStateOut(uint32_t n, ReplayRoundState& out) const;
    void CopyRoundStateIn(uint32_t n, const ReplayRoundState& state);
    void ClearRoundStreams(uint32_t n);
    void ReleaseRounds() { rounds.clear(); }
    void RewindCurrent();
    void RewindAll();
    // The current round's run word at slot c's read position (0 without one).
    uint16_t CurrentRun(int32_t slot) const;
    // Appends an input byte to slot c of the current round; a new record is
    // added first when the current index is the number of rounds.
    void Append(int32_t slot, uint8_t input);
    bool StepCurrent();
    int32_t CurrentFrames() const;

    ReplayFileHeader header;
    std::vector<ReplayInputSet> rounds;
    uint32_t currentRound = 0;
    int32_t spare = 0;
    std::string errorText;
    std::string fileName;
};

// 1 when the file is a replay of this version, -1 when it cannot be opened,
// -2 when the magic differs (the 15th byte must be 0), -3 when the version is
// not exactly this game's.
int32_t ReplayFile_CheckHeader(const char* path);
// The 220-byte file header at the start of data; false when size is short.
bool ReplayFile_ParseHeader(const uint8_t* data, size_t size, ReplayFileHeader& header);
