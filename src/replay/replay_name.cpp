/*
 * Saves the recorded match under a name built from a template. The save reads the template,
 * expands its tags from left to right using the battle's side and fighter records and one
 * SystemTime, turns the result into a legal UTF-8 name and hands the path to the replay's own
 * SaveFile. Expansion works on the game's 8-bit text and only the finished name is converted, so
 * those steps cannot change places. The recording is the global one in g_ReplayCtl, and its header
 * is stamped before it is written.
 */
#include "replay/replay_name.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/code_page.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/ini_file.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"

namespace {

constexpr int kTemplateValueMax = 256;
constexpr const char* kConfigSection = "Header";

enum class TagKind { OpponentName, Side1Name, Side2Name, Date, Nothing };
struct NameTag {
    const char* tag;
    TagKind kind;
    // Picks the date part of a Date tag and is 0 for the other kinds. Case matters: 'M' is the
    // month, 'm' the minute.
    char dateLetter;
};
// Tried in this order, each over its own length.
constexpr NameTag kNameTags[] = {
    {"<CPUNAME>", TagKind::OpponentName, 0}, {"<PCNAME>", TagKind::OpponentName, 0},
    {"<1PNAME>", TagKind::Side1Name, 0},     {"<2PNAME>", TagKind::Side2Name, 0},
    {"<Y>", TagKind::Date, 'Y'},             {"<M>", TagKind::Date, 'M'},
    {"<D>", TagKind::Date, 'D'},             {"<H>", TagKind::Date, 'H'},
    {"<m>", TagKind::Date, 'm'},             {"<S>", TagKind::Date, 'S'},
    {"<NSUNAME>", TagKind::Nothing, 0},      {"<NDUNAME>", TagKind::Nothing, 0},
};

// Pads to two digits, so a year of 2025 gives "25" and minute 7 gives "07".
std::string DatePart(char letter, const SystemTime& now) {
    int value = 0;
    switch (letter) {
    case 'Y': value = now.year % 100; break;
    case 'M': value = now.month; break;
    case 'D': value = now.day; break;
    case 'H': value = now.hour; break;
    case 'm': value = now.minute; break;
    case 'S': value = now.second; break;
    default: return "";
    }
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string TagText(const NameTag& tag, const SystemTime& now) {
    switch (tag.kind) {
    // The opponent is on the side g_BtlModeInfo.side does not name: 0 gives side 1, anything else
    // side 0.
    case TagKind::OpponentName: return ReplayName_CharacterName(g_BtlModeInfo.side != 0 ? 0 : 1);
    case TagKind::Side1Name: return ReplayName_CharacterName(0);
    case TagKind::Side2Name: return ReplayName_CharacterName(1);
    case TagKind::Date: return DatePart(tag.dateLetter, now);
    case TagKind::Nothing: return "";
    }
    return "";
}

// The bytes a tag at text[at] takes: up to and including the first ">"
// after it, or to the end.
size_t TagLength(const std::string& text, size_t at) {
    const size_t close = text.find('>', at);
    return close == std::string::npos ? text.size() - at : close - at + 1;
}

// Cut to max bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    // text[end] is the first byte dropped. If it is a continuation byte (10xxxxxx), the cut moves
    // back to the lead byte: with max 251 and a three-byte character at 250 to 252, end becomes
    // 250 and the whole character goes.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string ReplayName_Template(const char* configPath) {
    CIniFile ini;
    if (!ini.Load(configPath) || !ini.HasSection(kConfigSection)) return kReplayNameDefault;
    char name[kTemplateValueMax + 1] = {};
    char ext[kTemplateValueMax + 1] = {};
    if (!ini.GetValue(kConfigSection, "Name") || !ini.GetValue(kConfigSection, "Ext")) return kReplayNameDefault;
    ini.GetString(kConfigSection, "Name", name, sizeof name);
    ini.GetString(kConfigSection, "Ext", ext, sizeof ext);
    const std::string joined = std::string(name) + ext;
    // Two empty values would leave nothing to name the file by, so they fall back to the default
    // as well.
    return joined.empty() ? kReplayNameDefault : joined;
}

std::string ReplayName_Expand(const std::string& nameTemplate, const SystemTime& now) {
    std::string out;
    size_t at = 0;
    while (at < nameTemplate.size()) {
        if (nameTemplate[at] != '<') {
            out.push_back(nameTemplate[at++]);
            continue;
        }
        // A tag cut short by the end of the template fails to match, since compare clips its range
        // there. The replacement goes straight to out and is not scanned again, so a '<' in a
        // character name starts no new tag.
        for (const NameTag& tag : kNameTags) {
            if (nameTemplate.compare(at, std::strlen(tag.tag), tag.tag) != 0) continue;
            out += TagText(tag, now);
            break;
        }
        // Runs with or without a match, which is what drops unknown tags. It moves at least one
        // byte, so the loop always ends.
        at += TagLength(nameTemplate, at);
    }
    return out;
}

std::string ReplayName_CharacterName(int32_t side) {
    if (side < 0 || side > 1) return "";
    const char* name = BtlCharaTbl_GetNameShort(g_BtlPlayerRecords[side].chara);
    return name ? name : "";
}

std::string ReplayName_SafeFileName(const std::string& expanded) {
    std::string utf8;
    // The names are the game's 8-bit text; bytes that are not show as '_'.
    if (!CodePage_ToUtf8(CodePage_Japanese, expanded, utf8)) {
        utf8.clear();
        // Works byte by byte, so one two-byte character can leave two underscores.
        for (char c : expanded) utf8.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '_');
    }
    const size_t extension = std::strlen(kReplayExtension);
    std::string stem = utf8;
    if (stem.size() >= extension && stem.compare(stem.size() - extension, extension, kReplayExtension) == 0)
        stem.resize(stem.size() - extension);
    // The extension is off during the cut and goes back afterwards, so a long name loses stem
    // bytes and never ".rep". The stem may take 255 - 4 = 251 bytes.
    stem = CutUtf8(DxFile_SafeFileName(stem), kReplayFileNameMax - extension);
    return stem + kReplayExtension;
}

bool VsRepSave_SaveReplay(const SystemTime& now, std::string* savedPath) {
    CReplayFile& replay = g_ReplayCtl.replay;
    if (replay.rounds.empty()) {
        Log_Line("replay: nothing was recorded; no replay saved");
        return false;
    }
    replay.header.winner = ReplayCtl_MatchWinner();
    // The order is that of the header's date fields. The same time feeds the name, so file name
    // and header agree. Winner and date stay in the recording even if the write fails.
    const uint16_t date[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    std::copy(std::begin(date), std::end(date), std::begin(replay.header.date));
    const std::string name = ReplayName_SafeFileName(ReplayName_Expand(ReplayName_Template(kReplayNameConfig), now));
    const std::string gamePath = std::string(kReplayFolder) + "/" + name;
    if (!replay.SaveFile(gamePath.c_str())) return false;
    if (savedPath) *savedPath = DiskPath_Locate(gamePath, DiskPathUse::Write);
    Log_Line("replay: saved as %s", gamePath.c_str());
    return true;
}
