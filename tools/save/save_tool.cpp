// talvorin-save: writes and dumps the game's save files with the game's own
// serialisers.
//   talvorin-save write FOLDER [scores FILE]
//                                the seven record files ("winsave/...") and
//                                "SYS-DATA", all at their defaults; with a
//                                score list (lines "score name character",
//                                '#' starts a comment) the score ranking
//                                holds its entries, ranked as a run would
//                                rank them, and the other places stay empty
//   talvorin-save rep-data FILE USED [locked N] [old SLOT] [newer SLOT] [online]
//                                a "REP-DATA" replay slot file with USED
//                                short synthetic matches, the first N locked,
//                                a slot of the older or newer format, and
//                                the online match kinds
//   talvorin-save dump FILE      what a record file, a SYS-DATA or a REP-DATA
//                                (or the .bak the game kept of a damaged one)
//                                holds and whether it passes the game's checks;
//                                a file of another name is taken by its size
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "files/disk_file.h"
#include "platform/os/folders.h"
#include "replay/replay_slots.h"
#include "replay/save/net_save_block.h"
#include "replay/save/save_record_rules.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "replay_slot_samples.h"
#include "tool_main.h"
#include "training/training_settings.h"

namespace fs = std::filesystem;

namespace {

// The checks of a SYS-DATA re-check the record sections, which may write
// record files: they go to a folder of the tool's own, never the player's.
class ScratchUserFolder {
public:
    // Points the user folder at a fresh temporary directory, so an instance has to exist before
    // the first call that could write a record file.
    ScratchUserFolder() {
        std::string pattern = (fs::temp_directory_path() / "talvorin-save-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the folder's real name
        // can be read from pattern only after the call.
        if (!mkdtemp(pattern.data())) throw ToolError("cannot make a scratch folder", pattern);
        m_path = pattern;
        Os_SetUserFolder(m_path.string());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program if another exception was already on its way.
    ~ScratchUserFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }

private:
    // Kept so that the destructor removes the same directory the constructor made.
    fs::path m_path;
};

// Creates the missing parent folders first, which is what lets the record files go into a
// subfolder of an empty target. A failed write ends the command with a ToolError.
void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    fs::create_directories(path.parent_path());
    if (!DiskFile_WriteWhole(path.string(), data, size)) throw ToolError("cannot write", path);
}

// One "score name character" line of a score list.
ScoreRankEntry ScoreLine(const std::string& line, const fs::path& path) {
    std::istringstream words(line);
    // The negative starting values fall outside the accepted ranges.
    long long score = -1;
    std::string name;
    int chara = -1;
    std::string rest;
    // The read of rest has to fail: a fourth word on the line makes it malformed, so a name cannot
    // contain spaces. "5000 ANNA 3" passes, while "5000 ANNA B 3" fails because B is not a number.
    if (!(words >> score >> name >> chara) || (words >> rest) || score < 0 || chara < 0 || chara > 63 ||
        name.size() >= size_t(kRankNameBytes))
        throw ToolError("not a line \"score name character\" (name of at most 7 letters, character 0-63): " + line,
                        path);
    ScoreRankEntry entry;
    entry.score = score;
    // The length test above keeps the copy inside the name field.
    std::memcpy(entry.name, name.c_str(), name.size());
    entry.chara = chara;
    return entry;
}

// Fills the score ranking from a text list. The ranking must already have been reset, because only
// its entries are cleared here and the rest of the block is kept.
void RankScores(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw ToolError("cannot read", path);
    constexpr size_t kScoreEntryBytes = 24;
    // Clears the entries, which start 8 bytes into the block, so that default scores do not
    // compete with the listed ones. kScoreEntryBytes has to follow the stored size of an entry.
    std::memset(SaveRecord_Block(kSaveRecordScoreRank) + 8, 0, kRankEntryCount * kScoreEntryBytes);
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a name also
        // starts a comment.
        line = line.substr(0, line.find('#'));
        // The carriage return counts as blank, so empty lines of a file with Windows line ends are
        // skipped too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A negative place means the entry did not make the table. That stops the command, so a
        // list line is not dropped without notice.
        if (ScoreRank_Insert(ScoreLine(line, path)) < 0) throw ToolError("ranks below all ten entries: " + line, path);
    }
}

// Works through the game's global save state: reset it, change the ranking if a list is given,
// then write the blocks out. RankScores has to come after the reset, which would otherwise put the
// defaults back over its entries.
int Write(const fs::path& folder, const char* scores) {
    SaveDataFiles_Reset();
    TrainingSettings_Reset();
    if (scores) RankScores(scores);
    for (int32_t id = 0; id < kSaveRecordCount; ++id) {
        const SaveRecordFormat& format = SaveRecord_Format(SaveRecordId(id));
        // relative_path drops a leading root from the format's file name. Joining an absolute path
        // with / would discard folder and write outside it.
        WriteFile(folder / fs::path(format.fileName).relative_path(), SaveRecord_Block(SaveRecordId(id)), format.fileSize);
    }
    SystemSave_Reset();
    // The buffer is allocated at the full file size because SystemSave_Build receives only a
    // pointer and no length.
    std::vector<uint8_t> image(kSystemSaveBytes);
    SystemSave_Build(image.data());
    WriteFile(folder / "SYS-DATA", image.data(), image.size());
    return 0;
}

// Loads the bytes into the game's own global block for this record and lets the game's checks
// judge them there. The results are only printed: a damaged record is still listed and the command
// still returns 0.
int DumpRecord(SaveRecordId id, const std::vector<uint8_t>& bytes) {
    const SaveRecordFormat& format = SaveRecord_Format(id);
    // Starts from defaults, so nothing left in the global blocks from earlier can show up in the
    // dump.
    SaveDataFiles_Reset();
    SaveRecord_TakeBytes(id, bytes.data(), bytes.size());
    std::printf("record %s, %zu bytes of %u\n", format.fileName, bytes.size(), format.fileSize);
    std::printf("frame %s\n", SaveRecord_FrameIntact(id, SaveRecord_Block(id)) ? "intact" : "damaged");
    std::printf("check %s\n", SaveRecord_Check(id) ? "passes" : "fails (the game would reset it)");
    if (id == kSaveRecordScoreRank) {
        for (int32_t place = 0; place < kRankEntryCount; ++place) {
            const ScoreRankEntry entry = ScoreRank_Get(place);
            // The precision in %-7.7s stops after seven characters, so printing does not depend on
            // a terminator within them.
            std::printf("  %2d  %12lld  %-7.7s  character %d\n", place + 1, static_cast<long long>(entry.score),
                        entry.name, entry.chara);
        }
        return 0;
    }
    // Other records are shown as plain 32-bit words up to the pattern, and at most the first 128
    // bytes of them, which makes 32 lines.
    for (uint32_t offset = 0; offset < format.patternOffset && offset < 128; offset += 4)
        std::printf("  %4u: %d\n", offset, SaveRecord_Word(id, offset));
    return 0;
}

// Prints the raw header fields first, then applies the image to the game's global state and
// reports what came of it. The lines after SystemSave_Apply therefore show the state the game
// would end up with, not necessarily the bytes in the file.
int DumpSystemSave(const std::string& label, const std::vector<uint8_t>& bytes) {
    // Declared first so that the folder is in place during the resets and the apply, and is
    // removed on every return.
    const ScratchUserFolder scratch;
    SaveDataFiles_Reset();
    TrainingSettings_Reset();
    SystemSave_Reset();
    std::printf("%s, %zu bytes of %zu\n", label.c_str(), bytes.size(), kSystemSaveBytes);
    // The fixed offsets read below rely on this length test. A longer file passes and is still
    // dumped.
    if (bytes.size() < kSystemSaveBytes) {
        std::printf("too short: the game would not apply it\n");
        return 0;
    }
    std::printf("marker \"%.15s\", version %u, file size word %u\n", reinterpret_cast<const char*>(bytes.data()),
                Le_ReadU32(bytes.data() + kSysHeaderVersion), Le_ReadU32(bytes.data() + kSysHeaderFileSize));
    // Seven 16-bit words in the order of a Windows SYSTEMTIME; the one at offset 4, the day of the
    // week, is left out.
    const uint8_t* t = bytes.data() + kSysHeaderTime;
    std::printf("saved %04u-%02u-%02u %02u:%02u:%02u\n", Le_ReadU16(t), Le_ReadU16(t + 2), Le_ReadU16(t + 6),
                Le_ReadU16(t + 8), Le_ReadU16(t + 10), Le_ReadU16(t + 12));
    uint8_t check[4];
    // The check is computed again from the file's own bytes and compared with the four stored
    // ones. It is kept in packed because it is printed only after the header result.
    PackedSave_Check(bytes.data() + kSystemPackedOffset, kPackedSaveBytes, check);
    const bool packed = std::memcmp(check, bytes.data() + kSystemPackedOffset + kPackedCheckOffset, 4) == 0;
    SystemSave_Apply(bytes.data(), bytes.size());
    // An empty string means the header was accepted; otherwise the text is the reason and is
    // printed after the verdict.
    const std::string problem = SystemSave_HeaderProblem();
    std::printf("header %s%s\n", problem.empty() ? "valid" : "not valid (the game would reset to defaults): ",
                problem.c_str());
    std::printf("packed block check %s\n", packed ? "matches" : "fails (none of the block is applied)");
    std::printf("damaged parts %s\n", g_SystemSave.lastApplyDamaged ? "found (defaults in their place)" : "none");
    const uint8_t* settings = SystemSave_Settings();
    std::printf("settings: auto-save %u, language %u\n", settings[kSysSettingAutoSave], settings[kSysSettingLanguage]);
    std::printf("talk options %d %d, master volume %u\n", g_SystemSave.talkOptionA, g_SystemSave.talkOptionB,
                g_SystemSave.image[kSysMasterVolume]);
    return 0;
}

// Parses a decimal count or slot number from 0 to kReplaySlotCount inclusive; the upper end is
// needed for a completely used file. Trailing characters are refused, so "12x" fails, and a number
// too big for long is clamped by strtol and then fails the range test.
int32_t Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > kReplaySlotCount) throw ToolError("not a slot count or number", text);
    return int32_t(value);
}

// Expects the file in argv[2] and the used count in argv[3], which Run has made sure exist. The
// option words may come in any order, and a repeated one overrides the earlier value.
int WriteReplaySlots(int argc, char** argv) {
    ReplaySlotSampleOptions options;
    options.used = Number(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const std::string word = argv[i];
        // Tested before the missing-value check because it is the one word without a value and may
        // stand last.
        if (word == "online") options.onlineKinds = true;
        else if (i + 1 >= argc) throw ToolError("a value is missing after", word);
        else if (word == "locked") options.locked = Number(argv[++i]);
        else if (word == "old") options.oldSlot = Number(argv[++i]);
        else if (word == "newer") options.newerSlot = Number(argv[++i]);
        else throw ToolError("unknown word", word);
    }
    ReplaySlots slots;
    ReplaySlotSample_Fill(slots, options);
    WriteFile(argv[2], slots.Data(), kReplaySlotFileBytes);
    return 0;
}

// Lists the occupied slots with the game's own slot readers. Damage is reported in the listing and
// the totals, not through the return value.
int DumpReplaySlots(const std::string& label, const std::vector<uint8_t>& bytes) {
    std::printf("%s, %zu bytes of %zu\n", label.c_str(), bytes.size(), kReplaySlotFileBytes);
    // The size must match exactly, since the bytes replace the slot buffer whole and Slot(i) then
    // finds its slot inside it.
    if (bytes.size() != kReplaySlotFileBytes) {
        std::printf("not the size of a slot file: the game would not read it\n");
        return 0;
    }
    ReplaySlots slots;
    slots.Bytes() = bytes;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) {
        const uint8_t* slot = slots.Slot(i);
        if (ReplaySlot_IsEmpty(slot)) continue;
        // A damaged slot gets one line only, because its date, kind and characters would be read
        // from a header that means nothing.
        if (ReplaySlot_IsDamaged(slot)) {
            std::printf("%3d  damaged: a header no game wrote\n", i);
            continue;
        }
        // A data length of zero marks a slot whose header is there but which has no match to play.
        std::printf("%3d  %s  version %u  kind %u  %s  %u bytes%s  characters %u, %u  winner %u\n", i,
                    ReplaySlot_DateText(slot).c_str(), ReplaySlot_Version(slot), ReplaySlot_Kind(slot),
                    ReplaySlot_IsLocked(slot) ? "locked" : "      ", ReplaySlot_DataLength(slot),
                    ReplaySlot_DataLength(slot) ? "" : " (not playable)", ReplaySlot_Chara(slot, 0),
                    ReplaySlot_Chara(slot, 1), ReplaySlot_Winner(slot));
    }
    std::printf("%d locked, %d damaged\n", ReplaySlots_LockedCount(slots), ReplaySlots_DamagedCount(slots));
    return 0;
}

// Chooses the dumper by file name first and by size only when the name says nothing. A known name
// with the wrong size therefore still reaches its own dumper, which reports the mismatch.
int Dump(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError("cannot read", path);
    // istreambuf_iterator reads raw bytes, whereas istream_iterator would skip those that look
    // like white space.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The copy the game keeps of a damaged file is that file's kind.
    const std::string name = path.filename().string();
    // The length must exceed 4, so a file named just ".bak" is not taken as a copy of something.
    // "SYS-DATA.bak" gives the kind "SYS-DATA".
    const bool kept = name.size() > 4 && name.compare(name.size() - 4, 4, ".bak") == 0;
    const std::string kind = kept ? name.substr(0, name.size() - 4) : name;
    const std::string label = kept ? name + " (the copy kept of a damaged " + kind + ")" : name;
    // Only the last part of the format's path is compared, so a record file is recognised in
    // whatever folder it lies.
    for (int32_t id = 0; id < kSaveRecordCount; ++id)
        if (fs::path(SaveRecord_Format(SaveRecordId(id)).fileName).filename() == kind)
            return DumpRecord(SaveRecordId(id), bytes);
    if (kind == "REP-DATA") return DumpReplaySlots(label, bytes);
    if (kind == "SYS-DATA") return DumpSystemSave(label, bytes);
    // A copy under another name: its size tells which of the two it can be.
    if (bytes.size() == kReplaySlotFileBytes) return DumpReplaySlots(name + " (read as a REP-DATA)", bytes);
    if (bytes.size() == kSystemSaveBytes) return DumpSystemSave(name + " (read as a SYS-DATA)", bytes);
    throw ToolError("neither named nor sized as a save file of the game (SYS-DATA, REP-DATA, a winsave record, or "
                    "one of them with .bak)",
                    path);
}

// Argument counts are matched exactly except for rep-data, whose option list varies in length. A
// command line that fits no form prints the usage and returns 2; problems inside a command leave
// as a ToolError.
int Run(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], nullptr);
    if (argc == 5 && std::strcmp(argv[1], "write") == 0 && std::strcmp(argv[3], "scores") == 0)
        return Write(argv[2], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "rep-data") == 0) return WriteReplaySlots(argc, argv);
    std::fprintf(stderr, "usage: talvorin-save write FOLDER [scores FILE] | rep-data FILE USED [locked N] [old SLOT] [newer SLOT] "
                         "[online] | dump FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-save", argc, argv, Run); }
