/*
 * Keeps the local player's record and one record per match side, each a fixed byte block guarded
 * by a check word, with names and flags held beside it. PlayerResult_Prepare readies a record by
 * resetting it or by filling it from match data, the local profile, a user's files or neutral
 * values; the update functions then edit the block, and PlayerResult_Save writes it out. Block
 * edits go through little-endian accessors and must end with a new check word, or the next
 * validation resets the record. Optional service callbacks tell the online state and carry change
 * notices.
 */
#include "playercard/record/player_result.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "files/byte_order.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/ini_file.h"
#include "platform/os/log.h"

// Shared beyond its own callers: resetting another record can also rewrite this one's custom
// colours, and neutral records copy parts of its block.
PlayerResultRecord g_PlayerResultLocal;
PlayerResultRecord g_PlayerResultSides[2];

namespace {
PlayerResultServices g_services;
// Stands in for the points-spent total when no service holds it; PlayerResult_InitAll sets it back
// to 0.
uint32_t g_spentInMemory = 0;

constexpr uint32_t kPointsSpentMax = 99999999;
constexpr const char* kMainFile = "./winsave/PlayerResult.dat";
constexpr const char* kUserFolder = "./winsave/userdata";
constexpr const char* kIniSection = "data";
constexpr const char* kUnknownName = "[UNKNOWN]";
constexpr size_t kUserNameMax = 64;
constexpr int32_t kPlateBaseWithGuild = 2;
// Word positions counted from kStamp, indexed by card part kind: kind 1 is slot 7, which lies 28
// bytes after the stamp.
constexpr size_t kCardPartSlots[4] = {6, 7, 8, 11};

void MarkChanged() {
    if (g_services.markChanged) g_services.markChanged();
}

bool ValidChara(int32_t chara) { return chara >= 0 && chara < kPlayerResultCharas; }

// Neither this nor RatingAt checks its index, so callers test the character first or loop within
// the bounds.
size_t RowAt(int32_t row) { return prb::kRows + size_t(row) * prb::kRowBytes; }
uint16_t U16(const PlayerResultRecord& r, size_t at) { return Le_ReadU16(r.block.data() + at); }
void SetU16(PlayerResultRecord& r, size_t at, uint16_t v) {
    r.block[at] = uint8_t(v);
    r.block[at + 1] = uint8_t(v >> 8);
}
// Ratings stand 8 bytes apart, and the code here uses the first word of each entry.
size_t RatingAt(int32_t chara) { return prb::kOptions + prb::kOptRatings + 8 * size_t(chara); }

// Copies a text into a fixed field, cut so that its terminating zero fits.
void PutText(PlayerResultRecord& r, size_t at, size_t bytes, std::string_view text) {
    const size_t n = std::min(text.size(), bytes - 1);
    // The whole field is cleared before the copy, so the text ends in a zero and no tail of a
    // longer, older text stays in the checked bytes.
    std::memset(r.block.data() + at, 0, bytes);
    std::memcpy(r.block.data() + at, text.data(), n);
}
std::string GetText(const PlayerResultRecord& r, size_t at, size_t bytes) {
    const char* p = reinterpret_cast<const char*>(r.block.data() + at);
    // A block read from a file may hold a field with no terminating zero; the length limit stops
    // the read at the field's end.
    return std::string(p, strnlen(p, bytes));
}

// The stamp changes the block, so both PlayerResult_Reset and PlayerResult_Save store the check
// word after calling this.
void Stamp(PlayerResultRecord& r) { PlayerResult_SetWord(r, prb::kStamp, uint32_t(std::time(nullptr))); }

// The check word after a change the record keeps (a validation at the next
// preparation or save must not take the change for damage).
void Touched(PlayerResultRecord& r) { PlayerResult_StoreCheck(r); }

// Overwrites the display name as well as the id text, so a name of the player's own has to be
// written after this call.
void FormatAccountId(PlayerResultRecord& r) {
    std::snprintf(r.accountIdText, sizeof r.accountIdText, "%" PRIu64, r.accountId);
    std::snprintf(r.displayName, sizeof r.displayName, "%s", r.accountIdText);
}

// A data file that cannot be used is kept as "<file>.bak" before the record
// starts anew, so the next save does not write over what the player had
// unseen. When no copy can be made the record keeps the file from being
// written over.
void KeepDamagedFile(PlayerResultRecord& r, const std::string& path) {
    const std::string disk = DiskPath_Locate(path, DiskPathUse::Write);
    // With no plain file at the write location there is nothing to lose, and keepFile stays as it
    // was.
    if (DiskPath_Kind(disk) != DiskEntryKind::File) return;
    if (DiskFile_KeepCopy(disk, disk + ".bak")) {
        Log_Line("player result: %s is kept as %s.bak", path.c_str(), path.c_str());
        return;
    }
    Log_Line("player result: %s could not be kept as a .bak; it is not written over", path.c_str());
    // PlayerResult_Save refuses to write while this is set; the next PlayerResult_Load clears it.
    r.keepFile = true;
}

// Reads the record's data file whole into the block: false (the block
// untouched) when it is missing or shorter than a block.
bool ReadBlockFile(PlayerResultRecord& r, const std::string& path) {
    // No file is the usual case (the start-up file is optional, a new user
    // has none yet): the record starts anew without a word.
    if (!DxFile_Exists(path.c_str())) return false;
    CDxFile file;
    if (!file.Open(path.c_str())) return false;
    // The read goes into a local buffer, and the record's block is replaced only once the full
    // length has arrived. A longer file is accepted, with the bytes past the block ignored.
    std::array<uint8_t, kPlayerResultBlockBytes> bytes{};
    if (file.GetSize() < kPlayerResultBlockBytes || !file.Read(bytes.data(), uint32_t(bytes.size()), uint32_t(bytes.size())) ||
        file.GetTransferred() < kPlayerResultBlockBytes) {
        file.Close();
        Log_Line("player result: %s is shorter than a record; the record starts anew", path.c_str());
        KeepDamagedFile(r, path);
        return false;
    }
    r.block = bytes;
    return true;
}

// Validates a block just read from its file: a damaged one is kept as a
// .bak and the record reset.
void ValidateRead(PlayerResultRecord& r, const std::string& path) {
    if (PlayerResult_IsValidBlock(r.block.data())) return;
    Log_Line("player result: %s is damaged (its check word does not match); the record starts anew", path.c_str());
    KeepDamagedFile(r, path);
    // The reset leaves keepFile alone, so a refusal to overwrite the file, decided one line
    // earlier, outlives it.
    PlayerResult_Reset(r);
}

// The named user's ini merged into the record; false when it does not load.
bool MergeIni(PlayerResultRecord& r) {
    CIniFile ini;
    if (!ini.Load(PlayerResult_IniPath(r.userName).c_str())) return false;
    // Shared by all the text reads below, each passing its own field's size as the limit, so it
    // must stay at least as large as the largest of those fields.
    char text[128];
    ini.GetString(kIniSection, "playername", text, kPlayerResultNameMax + 1);
    PlayerResult_SetName(r, text);
    ini.GetString(kIniSection, "comment", text, int(prb::kCommentBytes));
    PutText(r, prb::kComment, prb::kCommentBytes, text);
    ini.GetString(kIniSection, "title", text, int(prb::kTitleBytes));
    PutText(r, prb::kTitle, prb::kTitleBytes, text);
    ini.GetString(kIniSection, "guild", text, int(prb::kGuildBytes));
    PutText(r, prb::kGuild, prb::kGuildBytes, text);
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara) {
        char key[16];
        std::snprintf(key, sizeof key, "RIP_%02d", chara);
        const int rating = ini.GetInt(kIniSection, key, 0);
        // A rating of 0, which is also the default for a missing key, leaves the block's rating in
        // place. Character 7 is read from RIP_07.
        if (rating != 0) PlayerResult_SetWord(r, RatingAt(chara), uint32_t(rating));
    }
    PlayerResult_StoreCheck(r);
    return true;
}

// The neutral record the online menus show before a match: every rating -1,
// every count 0xFFFF, and the local record's online block, unlock masks and
// default colours.
void FillNeutral(PlayerResultRecord& r) {
    r.displayName[0] = '\0';
    if (r.isGuest) PutText(r, prb::kTitle, prb::kTitleBytes, "");
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara) {
        // The rating reads back as -1 through PlayerResult_GetRating, which keeps it apart from
        // the 0 of a character without a rating.
        PlayerResult_SetWord(r, RatingAt(chara), uint32_t(-1));
        for (int32_t opp = 0; opp < kPlayerResultCharas; ++opp) {
            SetU16(r, RowAt(chara) + prb::kRowPlayed + 2 * size_t(opp), 0xFFFF);
            SetU16(r, RowAt(chara) + prb::kRowWon + 2 * size_t(opp), 0xFFFF);
        }
    }
    if (r.isGuest) {
        for (size_t slot : kCardPartSlots) PlayerResult_SetWord(r, prb::kStamp + 4 * slot, uint32_t(-1));
        // Twelve bytes are the three info item words, one per info row.
        std::memset(r.block.data() + prb::kInfoItems, 0, 12);
        for (PlayerInfoRowValues& row : r.infoRows) row = {};
    }
    const PlayerResultRecord& local = g_PlayerResultLocal;
    // The local record already holds these parts, and copying a block range onto itself is not
    // allowed with memcpy.
    if (&r != &local) {
        std::memcpy(r.block.data() + prb::kOnlineCopy, local.block.data() + prb::kOnlineCopy, prb::kOnlineCopyBytes);
        std::memcpy(r.block.data() + prb::kUnlockMasks, local.block.data() + prb::kUnlockMasks, 4 * kPlayerResultCharas);
        std::memcpy(r.block.data() + prb::kOptions + prb::kOptDefaultColour,
                    local.block.data() + prb::kOptions + prb::kOptDefaultColour, kPlayerResultCharas);
    }
    PlayerResult_StoreCheck(r);
}

// The online match data of a side. Both machines build both sides from the
// same data, so nothing of this machine (its clock, its files) goes in.
void FillFromMatch(PlayerResultRecord& r, const PlayerResultMatchData& d) {
    // Clearing the block also leaves the stamp at 0, which keeps this machine's clock out of it.
    // The version byte must follow, because a version word of 0 fails validation.
    r.block.fill(0);
    r.block[prb::kVersion] = uint8_t(kPlayerResultVersion);
    r.accountId = d.accountId;
    r.useAccountName = 1;
    FormatAccountId(r);
    char title[prb::kTitleBytes];
    std::memcpy(title, d.title, sizeof title);
    // The text arrives from outside and may lack an end; without this zero, making a string view
    // of it could read past the array.
    title[sizeof title - 1] = '\0';  // the other side's text, cut at 63 bytes
    PutText(r, prb::kTitle, prb::kTitleBytes, title);
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara) {
        PlayerResult_SetWord(r, RatingAt(chara), uint32_t(d.ratings[chara]));
        for (int32_t opp = 0; opp < kPlayerResultCharas; ++opp) {
            SetU16(r, RowAt(chara) + prb::kRowPlayed + 2 * size_t(opp), d.played[chara][opp]);
            SetU16(r, RowAt(chara) + prb::kRowWon + 2 * size_t(opp), d.won[chara][opp]);
        }
    }
    for (int32_t k = 0; k < 4; ++k) PlayerResult_SetWord(r, prb::kStamp + 4 * kCardPartSlots[k], uint32_t(d.cardParts[k]));
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t kind = d.infoItems[row];
        // An info kind outside 0-10 is stored as 0, so later readers of the block do not meet an
        // unknown kind from the match data. The row values are copied whatever the kind.
        PlayerResult_SetWord(r, prb::kInfoItems + 4 * size_t(row), uint32_t(kind >= 0 && kind <= 10 ? kind : 0));
        r.infoRows[row] = d.infoRows[row];
    }
    PlayerResult_StoreCheck(r);
}
}  // namespace

// Replaces the whole set at once. A callback left unset is skipped or replaced by a default where
// it would be used.
void PlayerResult_SetServices(const PlayerResultServices& services) { g_services = services; }

// For callers that edit the block directly: it renews the check word of any record, but reports a
// change only for the local one.
void PlayerResult_Changed(PlayerResultRecord& record) {
    Touched(record);
    if (&record == &g_PlayerResultLocal) MarkChanged();
}

PlayerResultRecord& PlayerResult_GetLocalRecord() { return g_PlayerResultLocal; }
// Any side other than 0 or 1 gives null, which PlayerResult_SaveSide and PlayerResult_CopyFrom
// test before use.
PlayerResultRecord* PlayerResult_Side(int32_t side) { return side == 0 || side == 1 ? &g_PlayerResultSides[side] : nullptr; }

void PlayerResult_InitAll() {
    PlayerResultRecord& local = g_PlayerResultLocal;
    local.isMainFile = 1;
    // Set before the reset below, which reads it to choose the first option byte.
    local.isGuest = 0;
    local.loaded = 0;
    local.isFresh = 1;
    local.userName.clear();
    PlayerResult_Reset(local);
    // The sides carry no clock until a match prepares them: both machines of
    // an online match hold the same bytes in their snapshots.
    for (PlayerResultRecord& side : g_PlayerResultSides) {
        // Assigning a new record also clears what PlayerResult_Reset leaves alone, such as the
        // user name and the prepare count.
        side = PlayerResultRecord{};
        PlayerResult_Reset(side);
        // The reset has just written the current time and a check word that covers it, so zeroing
        // the stamp calls for a new check word.
        PlayerResult_SetWord(side, prb::kStamp, 0);
        PlayerResult_StoreCheck(side);
    }
    g_spentInMemory = 0;
}

// A word that would run past the block's end reads as 0, and PlayerResult_SetWord drops such a
// write, so a wrong offset cannot reach outside the array.
uint32_t PlayerResult_Word(const PlayerResultRecord& record, size_t offset) {
    return offset + 4 <= kPlayerResultBlockBytes ? Le_ReadU32(record.block.data() + offset) : 0;
}
void PlayerResult_SetWord(PlayerResultRecord& record, size_t offset, uint32_t value) {
    if (offset + 4 <= kPlayerResultBlockBytes) Le_WriteU32(record.block.data() + offset, value);
}

uint32_t PlayerResult_CheckWordOf(const uint8_t* block) {
    // Bytes 4-16383 as 8190 little-endian words: the byte sum is the sum of
    // both halves of every word, the word sum the words themselves.
    uint32_t low = 0, high = 0;
    // Starts at 4 because the check word itself fills bytes 0-3. The sums cannot overflow: 8190 x
    // 255 is about 2.1 million, and the high sum shifted by 8 still fits 32 bits.
    for (size_t i = 4; i < kPlayerResultBlockBytes; i += 2) {
        low += block[i];
        high += block[i + 1];
    }
    const uint8_t byteSum = uint8_t(low + high);
    const uint16_t wordSum = uint16_t(low + (high << 8));
    // With bytes 1 and 2 at the start and zeros after them, low is 1 and high is 2: the byte sum
    // is 3, the word sum 0x0201 and the check word 0x020103AA.
    return 0xAAu | uint32_t(byteSum) << 8 | uint32_t(wordSum) << 16;
}

// The two cheap tests come first and spare the sum over the block. Any version other than 0
// passes; it is not compared with kPlayerResultVersion.
bool PlayerResult_IsValidBlock(const uint8_t* block) {
    return Le_ReadU32(block + prb::kVersion) != 0 && block[0] == 0xAA && Le_ReadU32(block) == PlayerResult_CheckWordOf(block);
}

uint32_t PlayerResult_ComputeCheck(const PlayerResultRecord& record) { return PlayerResult_CheckWordOf(record.block.data()); }
// Storing the result does not alter it, since the sum skips the check word's own bytes. It must be
// the last step after a change to the block.
void PlayerResult_StoreCheck(PlayerResultRecord& record) { PlayerResult_SetWord(record, prb::kCheck, PlayerResult_ComputeCheck(record)); }

// Clears the block and the account fields, but keeps the user name, display name, loaded and fresh
// flags, keepFile and prepare count. PlayerResult_Load depends on that: it resets a new user's
// record and then finds the ini by the kept name.
void PlayerResult_Reset(PlayerResultRecord& record) {
    record.block.fill(0);
    record.block[prb::kVersion] = uint8_t(kPlayerResultVersion);
    record.rankIndex.fill(-1);
    record.block[prb::kOptions] = record.isGuest ? 1 : 0;
    PlayerResultRecord& local = g_PlayerResultLocal;
    if (g_services.customColours) {
        // The colours go into the local record whichever record is being reset. The local check
        // word is renewed here only when another record is reset; otherwise the store further down
        // covers it.
        g_services.customColours(local.block.data() + prb::kCustomColours);
        if (&record != &local) Touched(local);
    }
    Stamp(record);
    PlayerResult_StoreCheck(record);
    record.useAccountName = 0;
    record.accountId = 0;
    record.accountIdText[0] = '\0';
    for (PlayerInfoRowValues& row : record.infoRows) row = {};
}

// Answers 1 for a block that passes and -1 for one that had to be reset, so the record holds a
// valid block either way.
int32_t PlayerResult_Validate(PlayerResultRecord& record) {
    if (PlayerResult_IsValidBlock(record.block.data())) return 1;
    PlayerResult_Reset(record);
    return -1;
}

// The name becomes part of a path, so separators, control characters and any ".." are refused,
// even inside a name such as "a..b". Bytes of 0x80 and above pass this loop.
bool PlayerResult_IsSafeUserName(std::string_view name) {
    if (name.empty() || name.size() > kUserNameMax || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // A name that the file layer would alter is refused, not silently saved under another name.
    return DxFile_SafeFileName(name) == name;
}

// A main-file record ignores its user name. An empty result means that the name cannot be used,
// and both load and save stop on it.
std::string PlayerResult_DataPath(const PlayerResultRecord& record) {
    if (record.isMainFile) return kMainFile;
    if (!PlayerResult_IsSafeUserName(record.userName)) return {};
    return std::string(kUserFolder) + "/" + record.userName + ".dat";
}

std::string PlayerResult_IniPath(std::string_view userName) {
    if (!PlayerResult_IsSafeUserName(userName)) return {};
    return std::string(kUserFolder) + "/" + std::string(userName) + ".ini";
}

// The saved block is already in the local record when this runs. The caller must judge it
// beforehand, because the check word stored at the end makes a damaged block look valid.
void PlayerResult_TakeSavedBlock(bool validBefore) {
    PlayerResultRecord& local = g_PlayerResultLocal;
    if (!validBefore) {
        Log_Line("player result: the system save holds no valid profile; the profile starts anew (custom colours kept)");
        // The reset clears the whole block, so the colours are set aside here and put back after
        // it.
        std::array<uint8_t, prb::kCustomColoursBytes> colours;
        std::memcpy(colours.data(), local.block.data() + prb::kCustomColours, colours.size());
        PlayerResult_Reset(local);
        std::memcpy(local.block.data() + prb::kCustomColours, colours.data(), colours.size());
        // A new profile would otherwise start with all unlock masks at 0, which closes the
        // lockable colours.
        PlayerResult_KeepLocalUnlocks();
    }
    PlayerResult_StoreCheck(local);
}

// For the main file, 1 means that a block was read, even if damage then forced a reset. For a
// named user the answer is 1 only when the ini was merged as well.
int32_t PlayerResult_Load(PlayerResultRecord& record) {
    // A refusal to overwrite belongs to the file that caused it, so each load starts without one.
    record.keepFile = false;
    const std::string path = PlayerResult_DataPath(record);
    if (path.empty()) {
        Log_Line("player result: the user name cannot name a file; the record starts anew");
        PlayerResult_Reset(record);
        return 0;
    }
    if (!ReadBlockFile(record, path)) {
        PlayerResult_Reset(record);
        // A new user whose ini was written before the first save starts from
        // the ini's texts: without them the first save would write the
        // record's empty title, guild and comment over the ini's.
        if (!record.isMainFile && MergeIni(record)) return 1;
        return 0;
    }
    if (!record.isMainFile) {
        // The block is checked before the ini's texts are merged: the merge
        // gives the block a new check word, which would hide damage.
        ValidateRead(record, path);
        if (MergeIni(record)) return 1;
        return 0;
    }
    ValidateRead(record, path);
    return 1;
}

int32_t PlayerResult_Save(PlayerResultRecord& record) {
    Stamp(record);
    PlayerResult_StoreCheck(record);
    // The check word was stored a line earlier, so this can fail only on a version word of 0; the
    // record is then reset before anything is written.
    PlayerResult_Validate(record);
    // Applies to a main-file record too: without a user name nothing is written.
    if (record.userName.empty()) return 0;
    const std::string path = PlayerResult_DataPath(record);
    if (path.empty()) {
        Log_Line("player result: the user name cannot name a file; nothing is saved");
        return 0;
    }
    if (record.keepFile) {
        Log_Line("player result: %s stays as it is (its damaged copy could not be kept)", path.c_str());
        return 0;
    }
    // One call serves both targets, since the main file's folder is the parent of the user folder.
    DxFile_MakeDirectories((std::string(kUserFolder) + "/").c_str());
    CDxFile file;
    // The ini is touched only after the commit succeeds, so a failed write leaves the user's texts
    // as they were.
    if (!file.OpenWrite(path.c_str()) || !file.Write(record.block.data(), uint32_t(record.block.size())) ||
        !file.CommitWrite()) {
        Log_Line("player result: %s could not be written; the old file stays", path.c_str());
        return 0;
    }
    if (!record.isMainFile) {
        const std::string ini = PlayerResult_IniPath(record.userName);
        // The player name is written only when the ini is first created; later saves keep whatever
        // name stands there. The other three texts are rewritten by each save.
        if (!DxFile_Exists(ini.c_str())) IniProfile_WriteString(ini, kIniSection, "playername", record.userName.c_str());
        IniProfile_WriteString(ini, kIniSection, "title", PlayerResult_GetTitle(record).c_str());
        IniProfile_WriteString(ini, kIniSection, "guild", PlayerResult_GetGuild(record).c_str());
        IniProfile_WriteString(ini, kIniSection, "comment", PlayerResult_GetComment(record).c_str());
    }
    return 1;
}

// The sources are tried in order: match data during an online match, then stored data outside the
// online menus, then the neutral record. An online match without match data falls through to the
// second test.
int32_t PlayerResult_Fill(PlayerResultRecord& record, const PlayerResultMatchData* matchData) {
    const bool onlineMatch = g_services.onlineMatch && g_services.onlineMatch();
    if (onlineMatch && matchData) {
        FillFromMatch(record, *matchData);
        return 1;
    }
    if (!(g_services.onlineMenus && g_services.onlineMenus())) {
        int32_t loaded;
        // All three conditions matter: the local record must not be copied from itself, and a
        // main-file record or a named user has a file of its own to load.
        if (&record != &g_PlayerResultLocal && !record.isMainFile && record.userName.empty()) {
            // A side without a user of its own plays the local profile as it
            // stands now (the start-up file was read once; the profile lives
            // in the save since).
            record.block = g_PlayerResultLocal.block;
            loaded = 1;
        } else {
            loaded = PlayerResult_Load(record);
        }
        // Loading does not set the display name from the account, so it is done here, before the
        // test for an empty name.
        if (record.useAccountName) FormatAccountId(record);
        if (loaded)
            PlayerResult_Validate(record);
        else
            PlayerResult_Reset(record);
        if (record.displayName[0] == '\0') std::snprintf(record.displayName, sizeof record.displayName, "%s", kUnknownName);
        for (int32_t row = 0; row < kPlayerResultCharas; ++row) SetU16(record, RowAt(row) + prb::kRowLast, 0);
        return 1;
    }
    FillNeutral(record);
    return 1;
}

// The answer is the record's fresh flag: 1 after a plain reset, 0 after a fill.
uint32_t PlayerResult_Prepare(PlayerResultRecord& record, bool fresh, const PlayerResultMatchData* matchData) {
    if (fresh) {
        PlayerResult_Reset(record);
        // A fresh side holds no stored progress, and PlayerResult_SaveSide declines to write it
        // over a player's file.
        record.isFresh = 1;
    } else {
        PlayerResult_Fill(record, matchData);
        record.isFresh = 0;
    }
    // Needed before play is counted: ratings, matchups, time of day and single-player records
    // ignore a record that is not loaded.
    record.loaded = 1;
    ++record.prepareCount;
    return record.isFresh;
}

int32_t PlayerResult_SaveSide(int32_t side) {
    PlayerResultRecord* record = PlayerResult_Side(side);
    if (!record || record->isFresh) return 0;
    return PlayerResult_Save(*record);
}

void PlayerResult_CopyFrom(int32_t side, const PlayerResultRecord& source) {
    PlayerResultRecord* record = PlayerResult_Side(side);
    // Copying a side onto itself would lose it, because the reset below clears the source too.
    if (!record || record == &source) return;
    PlayerResult_Reset(*record);
    ++record->prepareCount;
    record->loaded = 1;
    // Marked fresh, so PlayerResult_SaveSide does not write the copied profile out.
    record->isFresh = 1;
    // The source's check word comes along with its block and is not computed again.
    record->block = source.block;
}

void PlayerResult_SetName(PlayerResultRecord& record, std::string_view text) {
    const bool online = g_services.onlineMatch && g_services.onlineMatch();
    // Refreshes the account id text. The display name it also sets is replaced by the given text
    // just below.
    if (record.useAccountName || online) FormatAccountId(record);
    // Cut by bytes to the limit. The name lies outside the block, so no check word follows.
    const size_t n = std::min(text.size(), size_t(kPlayerResultNameMax));
    std::memcpy(record.displayName, text.data(), n);
    record.displayName[n] = '\0';
}

// Renews the check word but reports nothing; PlayerResult_Changed is the call that also reports a
// change to the local record.
void PlayerResult_SetTitle(PlayerResultRecord& record, std::string_view text) {
    PutText(record, prb::kTitle, prb::kTitleBytes, text);
    Touched(record);
}
std::string PlayerResult_GetTitle(const PlayerResultRecord& record) { return GetText(record, prb::kTitle, prb::kTitleBytes); }
std::string PlayerResult_GetComment(const PlayerResultRecord& record) {
    return GetText(record, prb::kComment, prb::kCommentBytes);
}
// The guild shows only with plate base 2. With another plate base the stored text stays in the
// block but reads as empty.
std::string PlayerResult_GetGuild(const PlayerResultRecord& record) {
    if (PlayerResult_GetCardPart(record, kCardKindPlateBase) != kPlateBaseWithGuild) return {};
    return GetText(record, prb::kGuild, prb::kGuildBytes);
}

int32_t PlayerResult_GetCardPart(const PlayerResultRecord& record, int32_t kind) {
    const size_t slot = kind >= 0 && kind < 4 ? kCardPartSlots[kind] : 0;
    return int32_t(PlayerResult_Word(record, prb::kStamp + 4 * slot));
}

void PlayerResult_SetCardPart(PlayerResultRecord& record, int32_t kind, int32_t value) {
    const size_t at = prb::kStamp + 4 * (kind >= 0 && kind < 4 ? kCardPartSlots[kind] : 0);
    // An unchanged value returns early, so no change is reported for it.
    if (PlayerResult_Word(record, at) == uint32_t(value)) return;
    PlayerResult_SetWord(record, at, uint32_t(value));
    Touched(record);
    MarkChanged();
}

uint32_t PlayerResult_GetIp() { return PlayerResult_Word(g_PlayerResultLocal, prb::kIp); }

uint32_t PlayerResult_PointsSpent() { return g_services.pointsSpent ? g_services.pointsSpent() : g_spentInMemory; }

// A drop in the points counts as spending. Going from 500 to 200 with 1,000 already spent makes
// the spent total 1,300; a rise leaves that total alone.
void PlayerResult_SetIp(uint32_t value) {
    const uint32_t old = PlayerResult_GetIp();
    if (value < old) {
        // Added in 64 bits, so the sum cannot wrap before it is capped at 99,999,999.
        const uint64_t total = std::min<uint64_t>(uint64_t(PlayerResult_PointsSpent()) + (old - value), kPointsSpentMax);
        if (g_services.setPointsSpent)
            g_services.setPointsSpent(uint32_t(total));
        else
            g_spentInMemory = uint32_t(total);
    }
    if (value == old) return;
    PlayerResult_SetWord(g_PlayerResultLocal, prb::kIp, value);
    Touched(g_PlayerResultLocal);
    MarkChanged();
}

uint32_t PlayerResult_UnlockMask(const PlayerResultRecord& record, int32_t chara) {
    return ValidChara(chara) ? PlayerResult_Word(record, prb::kUnlockMasks + 4 * size_t(chara)) : 0;
}

// Sets all 32 bits of each character's mask, which opens every colour whose lock is read from the
// mask.
void PlayerResult_KeepLocalUnlocks() {
    PlayerResultRecord& local = g_PlayerResultLocal;
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara)
        PlayerResult_SetWord(local, prb::kUnlockMasks + 4 * size_t(chara), 0xFFFFFFFFu);
    PlayerResult_StoreCheck(local);
}

// Colours below the first lockable one are open even before the record is loaded, while those past
// the last lockable one are open only once it is. Between them the character's mask decides.
bool PlayerResult_IsColourUnlocked(const PlayerResultRecord& record, int32_t chara, int32_t colour) {
    if (colour < 0) return false;
    if (colour < kPlayerResultColourFirstLocked) return true;
    if (!record.loaded) return false;
    if (colour > kPlayerResultColourLastLocked) return true;
    // Bit 0 stands for the first lockable colour. A character out of range has a mask of 0, so its
    // lockable colours read as locked.
    return (PlayerResult_UnlockMask(record, chara) >> (colour - kPlayerResultColourFirstLocked) & 1u) != 0;
}

int32_t PlayerResult_GetDefaultColour(const PlayerResultRecord& record, int32_t chara) {
    return ValidChara(chara) ? record.block[prb::kOptions + prb::kOptDefaultColour + size_t(chara)] : 0;
}

void PlayerResult_SetDefaultColour(PlayerResultRecord& record, int32_t chara, int32_t colour) {
    // The colour is stored in one byte, so values outside 0-255 are refused and not cut down.
    if (!ValidChara(chara) || colour < 0 || colour > 255) return;
    uint8_t& stored = record.block[prb::kOptions + prb::kOptDefaultColour + size_t(chara)];
    if (stored == uint8_t(colour)) return;
    stored = uint8_t(colour);
    Touched(record);
    if (&record == &g_PlayerResultLocal) MarkChanged();
}

int32_t PlayerResult_GetRating(const PlayerResultRecord& record, int32_t chara) {
    return ValidChara(chara) ? int32_t(PlayerResult_Word(record, RatingAt(chara))) : 0;
}

void PlayerResult_SetRating(PlayerResultRecord& record, int32_t chara, int32_t value) {
    if (!record.loaded || !ValidChara(chara)) return;
    PlayerResult_SetWord(record, RatingAt(chara), uint32_t(value));
    // Only ratings above 0 can become the best, and a tie keeps the lower character index. When no
    // rating is above 0 the stored best character stays.
    int32_t best = -1, bestRating = 0;
    for (int32_t c = 0; c < kPlayerResultPlayable; ++c) {
        const int32_t rating = PlayerResult_GetRating(record, c);
        if (rating > 0 && rating > bestRating) {
            best = c;
            bestRating = rating;
        }
    }
    if (best >= 0) PlayerResult_SetWord(record, prb::kBestChara, uint32_t(best));
    // The first 16-bit field of each row and the rating of the totals entry are held at 0 whenever
    // a rating is set.
    for (int32_t row = 0; row < kPlayerResultCharas; ++row) SetU16(record, RowAt(row), 0);
    PlayerResult_SetWord(record, RatingAt(kPlayerResultPlayable), 0);
    Touched(record);
}

// The last value is stored even in a record that is not loaded; the best values move only in a
// loaded one. The value is cut to 16 bits before it is compared, so 65,536 counts as 0.
void PlayerResult_SetLastValue(PlayerResultRecord& record, int32_t chara, int32_t value) {
    if (!ValidChara(chara)) return;
    SetU16(record, RowAt(chara) + prb::kRowLast, uint16_t(value));
    if (record.loaded) {
        const uint16_t best = std::max(U16(record, RowAt(chara) + prb::kRowBest), uint16_t(value));
        SetU16(record, RowAt(chara) + prb::kRowBest, best);
        // The totals row keeps the highest best over the characters. It is raised and not
        // recomputed, so it cannot fall.
        const size_t total = RowAt(kPlayerResultPlayable) + prb::kRowBest;
        SetU16(record, total, std::max(U16(record, total), best));
    }
    Touched(record);
}

uint16_t PlayerResult_Played(const PlayerResultRecord& record, int32_t row, int32_t opponent) {
    return ValidChara(row) && ValidChara(opponent) ? U16(record, RowAt(row) + prb::kRowPlayed + 2 * size_t(opponent)) : 0;
}
uint16_t PlayerResult_Won(const PlayerResultRecord& record, int32_t row, int32_t opponent) {
    return ValidChara(row) && ValidChara(opponent) ? U16(record, RowAt(row) + prb::kRowWon + 2 * size_t(opponent)) : 0;
}

// One result changes a single cell, then the sums are rebuilt from the cells. If character 2 beats
// opponent 5, that cell gains one game and one win, which flow into row 2's sum, column 5 of the
// totals row and the grand total.
void PlayerResult_AddMatchup(PlayerResultRecord& record, int32_t chara, int32_t opponent, bool won) {
    if (!record.loaded || chara < 0 || chara >= kPlayerResultPlayable || opponent < 0 || opponent >= kPlayerResultPlayable)
        return;
    const size_t at = RowAt(chara);
    SetU16(record, at + prb::kRowPlayed + 2 * size_t(opponent), uint16_t(U16(record, at + prb::kRowPlayed + 2 * size_t(opponent)) + 1));
    if (won) SetU16(record, at + prb::kRowWon + 2 * size_t(opponent), uint16_t(U16(record, at + prb::kRowWon + 2 * size_t(opponent)) + 1));
    // The played and won tables share one layout, so the same pass runs once for each.
    for (const size_t counts : {prb::kRowPlayed, prb::kRowWon}) {
        uint16_t grand = 0;
        for (int32_t row = 0; row < kPlayerResultPlayable; ++row) {
            // Sums are kept in 16 bits and wrap past 65,535, like the cells they are built from.
            uint16_t sum = 0;
            for (int32_t opp = 0; opp < kPlayerResultPlayable; ++opp) sum = uint16_t(sum + U16(record, RowAt(row) + counts + 2 * size_t(opp)));
            SetU16(record, RowAt(row) + counts + prb::kRowSum, sum);
        }
        for (int32_t opp = 0; opp < kPlayerResultPlayable; ++opp) {
            uint16_t sum = 0;
            for (int32_t row = 0; row < kPlayerResultPlayable; ++row) sum = uint16_t(sum + U16(record, RowAt(row) + counts + 2 * size_t(opp)));
            SetU16(record, RowAt(kPlayerResultPlayable) + counts + 2 * size_t(opp), sum);
            // Adding up the column sums gives the same grand total as adding up the row sums.
            grand = uint16_t(grand + sum);
        }
        SetU16(record, RowAt(kPlayerResultPlayable) + counts + prb::kRowSum, grand);
    }
    Touched(record);
}

void PlayerResult_CountTimeOfDay(PlayerResultRecord& record, int32_t hour) {
    if (!record.loaded) return;
    // Hours 6-11, 12-15 and 16-19 take slots 0, 1 and 2. All other hours go to slot 3, including
    // values that are not an hour.
    const int32_t slot = hour >= 6 && hour < 12 ? 0 : hour >= 12 && hour < 16 ? 1 : hour >= 16 && hour < 20 ? 2 : 3;
    const size_t base = prb::kOptions + prb::kOptTimeOfDay;
    PlayerResult_SetWord(record, base + 4 * size_t(slot), PlayerResult_Word(record, base + 4 * size_t(slot)) + 1);
    int32_t best = 0;
    for (int32_t k = 1; k < 4; ++k)
        if (PlayerResult_Word(record, base + 4 * size_t(k)) > PlayerResult_Word(record, base + 4 * size_t(best))) best = k;
    PlayerResult_SetWord(record, prb::kTimeOfDay, uint32_t(best));
    Touched(record);
}

namespace {
// How two records compare: the higher value wins, the lower value wins, or the key decides and the
// value breaks ties.
enum class SpKind { Largest, Smallest, Pair };

bool SpBetter(SpKind kind, uint32_t value, uint32_t key, uint32_t oldValue, uint32_t oldKey) {
    switch (kind) {
    case SpKind::Largest: return value > oldValue;
    // A stored 0 means that there is no record yet: 120 replaces 0, 90 then replaces 120, and a
    // new value of 0 is ignored.
    case SpKind::Smallest: return value != 0 && (oldValue == 0 || value < oldValue);
    // The key comes first: value 10 with key 3 beats value 50 with key 2.
    case SpKind::Pair: return key > oldKey || (key == oldKey && value > oldValue);
    }
    return false;
}

// Answers 1 only when the character's own record improved. Otherwise nothing is written, not even
// the check word.
int32_t SpUpdate(PlayerResultRecord& r, SpKind kind, int32_t chara, uint32_t value, uint32_t key) {
    if (!r.loaded || chara < 0 || chara >= kPlayerResultPlayable) return 0;
    const size_t base = kind == SpKind::Pair ? prb::kSpPairs : kind == SpKind::Smallest ? prb::kSpSmallest : prb::kSpLargest;
    // A pair takes two words, the value and then its key.
    const size_t stride = kind == SpKind::Pair ? 8 : 4;
    // Both helpers read the block at the time of the call, so the loop below already sees the
    // value just stored.
    auto valueAt = [&](int32_t c) { return PlayerResult_Word(r, base + stride * size_t(c)); };
    auto keyAt = [&](int32_t c) { return kind == SpKind::Pair ? PlayerResult_Word(r, base + stride * size_t(c) + 4) : 0u; };
    if (!SpBetter(kind, value, key, valueAt(chara), keyAt(chara))) return 0;
    PlayerResult_SetWord(r, base + stride * size_t(chara), value);
    if (kind == SpKind::Pair) PlayerResult_SetWord(r, base + stride * size_t(chara) + 4, key);
    // Starting from 0 works for each kind, as SpBetter takes 0 in the smallest kind for no record.
    // Values 0, 90 and 75 give 75.
    uint32_t bestValue = 0, bestKey = 0;
    for (int32_t c = 0; c < kPlayerResultPlayable; ++c)
        if (SpBetter(kind, valueAt(c), keyAt(c), bestValue, bestKey)) {
            bestValue = valueAt(c);
            bestKey = keyAt(c);
        }
    // The best over the playable characters goes into the entry right after theirs.
    PlayerResult_SetWord(r, base + stride * kPlayerResultPlayable, bestValue);
    if (kind == SpKind::Pair) PlayerResult_SetWord(r, base + stride * kPlayerResultPlayable + 4, bestKey);
    Touched(r);
    if (&r == &g_PlayerResultLocal) MarkChanged();
    return 1;
}
}  // namespace

int32_t PlayerResult_UpdateLargest(PlayerResultRecord& record, int32_t chara, uint32_t value) {
    return SpUpdate(record, SpKind::Largest, chara, value, 0);
}
int32_t PlayerResult_UpdateSmallest(PlayerResultRecord& record, int32_t chara, uint32_t value) {
    return SpUpdate(record, SpKind::Smallest, chara, value, 0);
}
int32_t PlayerResult_UpdatePair(PlayerResultRecord& record, int32_t chara, uint32_t value, uint32_t key) {
    return SpUpdate(record, SpKind::Pair, chara, value, key);
}

PlayerSingleRecords PlayerResult_SingleRecords(const PlayerResultRecord& record, int32_t chara) {
    PlayerSingleRecords out;
    // An index out of range returns the structure as constructed, without reading the block.
    if (!ValidChara(chara)) return out;
    const size_t c = size_t(chara);
    out.largest = PlayerResult_Word(record, prb::kSpLargest + 4 * c);
    out.smallest = PlayerResult_Word(record, prb::kSpSmallest + 4 * c);
    out.pairValue = PlayerResult_Word(record, prb::kSpPairs + 8 * c);
    out.pairKey = PlayerResult_Word(record, prb::kSpPairs + 8 * c + 4);
    return out;
}

void PlayerResult_UpgradeIdFields(PlayerResultRecord& record) {
    const size_t at = prb::kIdFields;
    // The marker in any of the three words means that the shift was already done; running it again
    // would push out another id.
    if (PlayerResult_Word(record, at + 8) == kPlayerResultUpgradeMarker || PlayerResult_Word(record, at) == kPlayerResultUpgradeMarker ||
        PlayerResult_Word(record, at + 4) == kPlayerResultUpgradeMarker)
        return;
    // Moved from the top down so that each word is read before it is overwritten: A, B, C becomes
    // marker, A, B, and C is dropped.
    PlayerResult_SetWord(record, at + 8, PlayerResult_Word(record, at + 4));
    PlayerResult_SetWord(record, at + 4, PlayerResult_Word(record, at));
    PlayerResult_SetWord(record, at, kPlayerResultUpgradeMarker);
    Touched(record);
}

int32_t PlayerResult_ReadIniName(std::string_view userName, char* out, size_t size) {
    if (!out || size == 0) return 0;
    // Emptied first, so the caller has a valid string on each failure path below.
    out[0] = '\0';
    const std::string path = PlayerResult_IniPath(userName);
    CIniFile ini;
    if (path.empty() || !ini.Load(path.c_str())) return 0;
    // Limited by both the caller's buffer and the longest name. An entry that is present but empty
    // answers 0, like a missing file.
    ini.GetString(kIniSection, "playername", out, int(std::min(size, size_t(kPlayerResultNameMax + 1))));
    return out[0] != '\0' ? 1 : 0;
}

void PlayerResult_FormatTimeStamp(char* out, size_t size) {
    if (!out || size == 0) return;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                tm.tm_hour, tm.tm_min, tm.tm_sec);
    // A full stamp has 14 digits, four for the year and ten for the rest. Any other length, such
    // as from a five-digit year, gives an empty text.
    std::snprintf(out, size, "%s", n == 14 ? text : "");
}
