/*
 * Turns a replay between its in-memory form and its bytes, and answers questions about the round
 * being recorded or played. Writing runs header, round count, rounds and then an optional hash
 * trailer through one ByteWriter. Reading walks the same order with one ByteReader inside
 * ReplayParser, which fills scratch objects that ReadAll takes over only after the whole input was
 * accepted. The Write and Read helpers mirror each other field by field, so a change to one needs
 * the same change in the other. The playback and recording methods share currentRound as their
 * index into rounds.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "files/alloc_memory_data.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"

namespace {

// Only the starting capacity of the output; a longer replay still grows the vector.
constexpr size_t kWriteReserve = 0x4000;
// The characters of kReplayMagic without its terminator.
constexpr size_t kMagicTextBytes = 14;
// The 16 magic bytes plus the 4-byte version, all that ReplayFile_CheckHeader has to read.
constexpr size_t kCheckHeaderBytes = 20;

void WriteSide(ByteWriter& w, const ReplayFileSide& side) {
    w.LeU32(side.cpu);
    w.LeU32(side.chara);
    w.LeU32(side.colour);
    for (uint32_t word : side.colourDesc) w.LeU32(word);
}

void ReadSide(ByteReader& r, ReplayFileSide& side) {
    side.cpu = r.LeU32();
    side.chara = r.LeU32();
    // The word is absent from the file, so it is zeroed here rather than keeping what the object
    // held before.
    side.memoryOnly = 0;
    side.colour = r.LeU32();
    for (uint32_t& word : side.colourDesc) word = r.LeU32();
}

void WriteHeader(ByteWriter& w, const ReplayFileHeader& h) {
    w.Bytes(kReplayMagic, kMagicTextBytes);
    // Pads the 14 characters to the 16-byte field with two zeros, which keeps the version at
    // offset 16.
    w.Zeros(kReplayMagicBytes - kMagicTextBytes);
    w.LeU32(kReplayVersion);
    w.LeU32(h.spare);
    for (uint16_t part : h.date) w.LeU16(part);
    w.LeU32(h.info0);
    w.LeI32(h.winner);
    w.LeU32(h.settingA);
    w.LeU32(h.settingB);
    for (uint32_t word : h.rule) w.LeU32(word);
    for (const ReplayFileSide& side : h.sides) WriteSide(w, side);
}

// Reads without checking; the caller must test the reader's Failed() afterwards or know beforehand
// that enough bytes are there.
void ReadHeader(ByteReader& r, ReplayFileHeader& h) {
    r.Copy(h.magic, kReplayMagicBytes);
    h.version = r.LeU32();
    h.spare = r.LeU32();
    for (uint16_t& part : h.date) part = r.LeU16();
    h.info0 = r.LeU32();
    h.winner = r.LeI32();
    h.settingA = r.LeU32();
    h.settingB = r.LeU32();
    for (uint32_t& word : h.rule) word = r.LeU32();
    for (ReplayFileSide& side : h.sides) ReadSide(r, side);
}

// N is deduced from the field, so the number of words in the file follows the array's declared
// length: resizing such an array changes the file format.
template <size_t N>
void WriteWords(ByteWriter& w, const uint32_t (&words)[N]) {
    for (uint32_t word : words) w.LeU32(word);
}
template <size_t N>
void ReadWords(ByteReader& r, uint32_t (&words)[N]) {
    for (uint32_t& word : words) word = r.LeU32();
}

void WriteRoundState(ByteWriter& w, const ReplayRoundState& state) {
    w.LeU32(state.size);
    w.LeU32(state.roundFlag);
    for (const ReplaySideBlock& side : state.sides) {
        // The size word of a side is written from the constant, whereas the state's and the slots'
        // sizes below are written as they stand in memory.
        w.LeU32(kReplaySideBlockBytes);
        w.LeU32(side.markCount);
        WriteWords(w, side.markKinds);
        w.LeU32(side.flags);
        WriteWords(w, side.spare);
        WriteWords(w, side.record);
    }
    for (const ReplaySlotBlock& slot : state.slots) {
        w.LeU32(slot.size);
        w.LeU32(slot.carried);
        WriteWords(w, slot.spare);
    }
}

// The size words are stored as read and steer nothing: the layout is fixed by the arrays, and
// running out of bytes is noticed by ReadRound.
void ReadRoundState(ByteReader& r, ReplayRoundState& state) {
    state.size = r.LeU32();
    state.roundFlag = r.LeU32();
    for (ReplaySideBlock& side : state.sides) {
        side.size = r.LeU32();
        side.markCount = r.LeU32();
        ReadWords(r, side.markKinds);
        side.flags = r.LeU32();
        ReadWords(r, side.spare);
        ReadWords(r, side.record);
    }
    for (ReplaySlotBlock& slot : state.slots) {
        slot.size = r.LeU32();
        slot.carried = r.LeU32();
        ReadWords(r, slot.spare);
    }
}

// Only recorded data is written; read positions and frame counters stay in memory, and the hashes
// go to the trailer behind the last round.
void WriteRound(ByteWriter& w, const ReplayInputSet& round) {
    WriteWords(w, round.words);
    w.LeU32(round.word32);
    w.LeU32(round.word33);
    w.LeU32(round.word34);
    for (const ReplayInputStream& stream : round.streams) {
        w.LeU32(uint32_t(stream.runs.size()));
        // High byte first puts the run length before the input: a run 0x0305, three frames of
        // input 5, becomes the bytes 03 05.
        for (uint16_t run : stream.runs) w.BeU16(run);
    }
    WriteRoundState(w, round.state);
}

// One round with hashes is enough to make WriteAll add the trailer, which then covers every round.
bool HasHashes(const std::vector<ReplayInputSet>& rounds) {
    return std::any_of(rounds.begin(), rounds.end(), [](const ReplayInputSet& round) { return !round.stateHashes.empty(); });
}

void WriteHashTrailer(ByteWriter& w, const std::vector<ReplayInputSet>& rounds) {
    w.LeU32(kReplayHashTag);
    w.LeU32(kReplayHashInterval);
    for (const ReplayInputSet& round : rounds) {
        // A round without hashes still writes a count of 0, because the reader expects one count
        // per round and matches them by order alone.
        w.LeU32(uint32_t(round.stateHashes.size()));
        for (uint64_t hash : round.stateHashes) {
            // Low half first, so the two words together form one little-endian 64-bit value.
            w.LeU32(uint32_t(hash));
            w.LeU32(uint32_t(hash >> 32));
        }
    }
}

// Parses a whole replay into a scratch object, so that a refusal leaves the
// caller's replay as it was. Every refusal says where and what.
class ReplayParser {
public:
    ReplayParser(const uint8_t* data, size_t size) : m_r(data, size) {}

    // Fills header and rounds as it goes, so after false they may be half filled and must be
    // dropped. Each check comes before the step that relies on it, above all before a vector is
    // sized from a count in the data.
    bool Parse(ReplayFileHeader& header, std::vector<ReplayInputSet>& rounds) {
        ReadHeader(m_r, header);
        if (m_r.Failed()) return Refuse("the header ends at byte %zu of %zu", m_r.Size(), size_t(kReplayHeaderBytes));
        if (!HeaderAccepted(header))
            return Refuse("the magic or version 0x%08X is not a replay of this game", header.version);
        const uint32_t count = m_r.LeU32();
        if (m_r.Failed()) return Refuse("the round count is cut at byte %zu", m_r.Position());
        if (count >= kReplayRoundCountLimit) {
            // Lets ReadAll choose the fixed error text for this case; the reason still holds the
            // details for the log.
            m_tooLarge = true;
            // The count was already consumed, so going back 4 bytes gives the offset where it
            // stands.
            return Refuse("%u rounds announced at byte %zu, more than a replay may hold", count, m_r.Position() - 4);
        }
        // Bounds the resize below by the input's real length. The product is taken in 64 bits
        // because a count just under the limit would overflow 32 bits.
        if (uint64_t(count) * kReplayRoundMinBytes > m_r.Remaining())
            return Refuse("%u rounds announced at byte %zu, but only %zu bytes follow", count, m_r.Position() - 4,
                          m_r.Remaining());
        rounds.resize(count);
        for (uint32_t n = 0; n < count; ++n)
            if (!ReadRound(n, rounds[n])) return false;
        return ReadHashTrailer(rounds);
    }

    const std::string& Reason() const { return m_reason; }
    bool TooLarge() const { return m_tooLarge; }

private:
    // The exact version also needs the magic text. Any other version is accepted when it has all
    // the bits of kReplayVersion set, without comparing the magic: 0xC0000007 passes, 0xC0000001
    // does not.
    static bool HeaderAccepted(const ReplayFileHeader& header) {
        if (header.version == kReplayVersion) return std::memcmp(header.magic, kReplayMagic, kMagicTextBytes) == 0;
        return (header.version & kReplayVersion) == kReplayVersion;
    }

    bool ReadRound(uint32_t n, ReplayInputSet& round) {
        ReadWords(m_r, round.words);
        round.word32 = m_r.LeU32();
        round.word33 = m_r.LeU32();
        round.word34 = m_r.LeU32();
        for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
            ReplayInputStream& stream = round.streams[slot];
            const size_t at = m_r.Position();
            const uint32_t runs = m_r.LeU32();
            // Each run takes 2 bytes, so 10 announced runs need 20 remaining. Checking before the
            // resize keeps a large count from allocating memory the data cannot fill, and the
            // 64-bit product cannot wrap.
            if (m_r.Failed() || uint64_t(runs) * 2 > m_r.Remaining())
                return Refuse("round %u slot %d announces %u run words at byte %zu, but only %zu bytes follow", n,
                              slot, runs, at, m_r.Failed() ? size_t(0) : m_r.Remaining());
            stream.runs.resize(runs);
            for (uint16_t& run : stream.runs) run = m_r.BeU16();
        }
        ReadRoundState(m_r, round.state);
        if (m_r.Failed()) return Refuse("round %u's state is cut at the end (%zu bytes)", n, m_r.Size());
        return true;
    }

    // After the rounds: nothing (or the zero padding of a replay slot), or
    // the state hashes, whole, to the last byte. A trailer that does not
    // read so is damage, and a damaged replay is refused: its hashes are
    // what shows that a playback repeats the match, so a replay whose
    // trailer was cut, changed or followed by more bytes cannot be played as
    // if it had none.
    bool ReadHashTrailer(std::vector<ReplayInputSet>& rounds) {
        // Taken before the rest is consumed: the second reader below counts from 0, so messages
        // add this offset to give positions in the whole replay.
        const size_t at = m_r.Position();
        const size_t length = m_r.Remaining();
        const uint8_t* rest = m_r.Bytes(length);
        // An empty rest also passes, since all_of is true for an empty range.
        if (!rest || std::all_of(rest, rest + length, [](uint8_t b) { return b == 0; })) return true;
        ByteReader t(rest, length);
        const uint32_t tag = t.LeU32();
        const uint32_t interval = t.LeU32();
        if (t.Failed() || tag != kReplayHashTag)
            return Refuse("the %zu bytes after the rounds (byte %zu) are not state hashes", length, at);
        if (interval != uint32_t(kReplayHashInterval))
            return Refuse("the state hashes at byte %zu are taken every %u frames, not every %d", at, interval,
                          kReplayHashInterval);
        // Hashes are gathered apart and moved into the rounds only after the whole trailer has
        // passed.
        std::vector<std::vector<uint64_t>> hashes(rounds.size());
        for (size_t n = 0; n < rounds.size(); ++n) {
            const size_t countAt = at + t.Position();
            const uint32_t count = t.LeU32();
            if (t.Failed()) return Refuse("the state hashes are cut before round %zu's count (byte %zu)", n, countAt);
            // One hash per interval the round lasted: more cannot have been
            // recorded.
            const uint32_t most = uint32_t(RoundFrames(rounds[n]) / kReplayHashInterval) + 1;
            if (count > most || uint64_t(count) * 8 > t.Remaining())
                return Refuse("round %zu announces %u state hashes at byte %zu; it lasts for at most %u and %zu bytes "
                              "follow",
                              n, count, countAt, most, t.Remaining());
            hashes[n].resize(count);
            for (uint64_t& hash : hashes[n]) {
                // The low half is read in its own statement because C++ does not fix the order in
                // which the operands of | are evaluated; two reads in one expression could swap
                // the halves.
                const uint32_t low = t.LeU32();
                hash = uint64_t(t.LeU32()) << 32 | low;
            }
        }
        if (t.Remaining() != 0)
            return Refuse("%zu bytes follow the state hashes (from byte %zu)", t.Remaining(), at + t.Position());
        for (size_t n = 0; n < rounds.size(); ++n) rounds[n].stateHashes = std::move(hashes[n]);
        return true;
    }

    // The length of the longest stream, summed from the runs because the file stores no frame
    // count. Streams summing to 120, 118, 0 and 0 frames give 120.
    static int64_t RoundFrames(const ReplayInputSet& round) {
        int64_t frames = 0;
        for (const ReplayInputStream& stream : round.streams) {
            int64_t sum = 0;
            for (uint16_t run : stream.runs) sum += ReplayRun_Length(run);
            frames = std::max(frames, sum);
        }
        return frames;
    }

    template <typename... Args>
    bool Refuse(const char* format, Args... args) {
        // snprintf cuts a longer message to 255 characters and still terminates it. Returning
        // false lets callers report and leave in one statement.
        char text[256];
        std::snprintf(text, sizeof text, format, args...);
        m_reason = text;
        return false;
    }

    ByteReader m_r;
    std::string m_reason;
    bool m_tooLarge = false;
};

}  // namespace

std::vector<uint8_t> CReplayFile::WriteAll() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(kWriteReserve);
    ByteWriter w(bytes);
    WriteHeader(w, header);
    w.LeU32(uint32_t(rounds.size()));
    for (const ReplayInputSet& round : rounds) WriteRound(w, round);
    if (HasHashes(rounds)) WriteHashTrailer(w, rounds);
    return bytes;
}

// Success replaces header and rounds only: currentRound and errorText keep their values until
// RewindAll resets both.
int32_t CReplayFile::ReadAll(const uint8_t* data, size_t size) {
    ReplayFileHeader parsedHeader;
    std::vector<ReplayInputSet> parsedRounds;
    ReplayParser parser(data, size);
    if (!parser.Parse(parsedHeader, parsedRounds)) {
        errorText = parser.TooLarge() ? kReplayTooLargeText : parser.Reason();
        Log_Line("replay %s refused: %s", fileName.empty() ? "(memory)" : fileName.c_str(), parser.Reason().c_str());
        return 0;
    }
    header = parsedHeader;
    rounds = std::move(parsedRounds);
    return 1;
}

int32_t CReplayFile::LoadFile(const char* path) {
    CFileAllocMemoyData file;
    if (!file.LoadFile(path)) {
        errorText = std::string("the replay file cannot be read: ") + path;
        Log_Line("replay %s cannot be read", path);
        return 0;
    }
    // The new name is set before parsing so that ReadAll's log line names this file; a refusal
    // puts the old name back, keeping it paired with the rounds still held.
    const std::string previousName = std::exchange(fileName, path);
    if (ReadAll(file.block, size_t(file.size))) return 1;
    fileName = previousName;
    return 0;
}

bool CReplayFile::SaveFile(const char* path) const {
    const std::string diskPath = DiskPath_Locate(path, DiskPathUse::Write);
    const std::filesystem::path folder = std::filesystem::path(diskPath).parent_path();
    // A bare file name has an empty parent path, and then there is no folder to make.
    if (!folder.empty() && !Os_MakeFolders(folder.string())) {
        Log_Line("replay %s: its folder cannot be made", diskPath.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = WriteAll();
    if (DiskFile_WriteWhole(diskPath, bytes.data(), bytes.size())) return true;
    Log_Line("replay %s could not be written", diskPath.c_str());
    return false;
}

// Growing may move the records, so references obtained from earlier calls must not be kept across
// this one. With one round held, Round(3) leaves four records, the new ones default-made.
ReplayInputSet& CReplayFile::Round(uint32_t n) {
    if (n >= rounds.size()) rounds.resize(size_t(n) + 1);
    return rounds[n];
}

// Unlike CopyRoundStateIn this never grows the list, and out is untouched on false.
bool CReplayFile::CopyRoundStateOut(uint32_t n, ReplayRoundState& out) const {
    if (n >= rounds.size()) return false;
    out = rounds[n].state;
    return true;
}

void CReplayFile::CopyRoundStateIn(uint32_t n, const ReplayRoundState& state) { Round(n).state = state; }

void CReplayFile::ClearRoundStreams(uint32_t n) { ReplayInputSet_ClearStreams(Round(n)); }

// The error text is cleared even when there is no current round; no record is added.
void CReplayFile::RewindCurrent() {
    errorText.clear();
    if (currentRound < rounds.size()) ReplayInputSet_Rewind(rounds[currentRound]);
}

void CReplayFile::RewindAll() {
    errorText.clear();
    for (ReplayInputSet& round : rounds) ReplayInputSet_Rewind(round);
    currentRound = 0;
}

uint16_t CReplayFile::CurrentRun(int32_t slot) const {
    if (currentRound >= rounds.size() || slot < 0 || slot >= kReplaySlots) return 0;
    return ReplayInputStream_Current(rounds[currentRound].streams[slot]);
}

void CReplayFile::Append(int32_t slot, uint8_t input) {
    // Tested before Round() is called, so a slot out of range adds no record.
    if (slot < 0 || slot >= kReplaySlots) return;
    ReplayInputStream_Append(Round(currentRound).streams[slot], input);
}

// False means either that there is no current round or that none of its streams advanced.
bool CReplayFile::StepCurrent() {
    return currentRound < rounds.size() && ReplayInputSet_StepAll(rounds[currentRound]);
}

int32_t CReplayFile::CurrentFrames() const {
    return currentRound < rounds.size() ? ReplayInputSet_Frames(rounds[currentRound]) : 0;
}

// Checks the length alone; magic and version are left for the caller to judge. header is untouched
// on false.
bool ReplayFile_ParseHeader(const uint8_t* data, size_t size, ReplayFileHeader& header) {
    if (!data || size < kReplayHeaderBytes) return false;
    ByteReader r(data, kReplayHeaderBytes);
    ReadHeader(r, header);
    return true;
}

int32_t ReplayFile_CheckHeader(const char* path) {
    CDxFile file;
    if (!file.Open(path)) return -1;
    uint8_t head[kCheckHeaderBytes] = {};
    // The size is tested first, so a file under 20 bytes is not read and ends as -2, like one with
    // another magic.
    const bool read = file.GetSize() >= kCheckHeaderBytes && file.Read(head, sizeof head, sizeof head);
    file.Close();
    if (!read) return -2;
    // One byte more than the text takes in the string's terminator, so a longer name starting with
    // the same 14 characters is rejected.
    if (std::memcmp(head, kReplayMagic, kMagicTextBytes + 1) != 0) return -2;
    ByteReader r(head + kReplayMagicBytes, 4);
    // Equality is required here, stricter than the parser's bit test: 0xC0000007 gives -3.
    return r.LeU32() == kReplayVersion ? 1 : -3;
}
