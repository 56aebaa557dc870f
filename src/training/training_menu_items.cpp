// The training menu's pages as read from trainingmenu.ini: which items each
// page lists, which of them the kind of training shows, the item sections
// with their value and gauge lists, and the rows built from game data
// (characters, stages, music, gauge rows, dummy slots, the dummy's moves).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "files/file_text.h"
#include "files/ini_file.h"
#include "shell/hook_call.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"
#include "training/training_cmd_list.h"
#include "training/training_menu.h"
#include "training/training_settings.h"

namespace {

// Builds the menu's pages from the ini text and the game's tables, then the row lists that the
// drawing walks. BuildItemsOnce guards BuildItems, which loads both files and hands their text to
// BuildItemsFrom; that reads headings and items through ReadItem and adds the rows made from game
// data. The order is fixed: the dummy's moves go into rows looked up by id, which the page loop
// must have pushed, and FillRowLists stores positions, so it runs last. An item's id names its
// row, while an entry's id holds the value it stands for.
constexpr int32_t kLabelBytes = 64;
constexpr int32_t kInfoBytes = 128;
constexpr int32_t kMusicNameBytes = 256;
constexpr int32_t kEntrySections = 32;
constexpr int32_t kMusicSections = 100;
// Marks a gauge entry without a "gaugeval" key, so 0 and -1 remain usable as written gauges.
constexpr int32_t kGaugeSameAsValue = -123456;
// BuildItemsFrom also compares with this id to find the page that gets the character, stage and
// music rows.
constexpr int32_t kCharaPageHeading = 101;
constexpr const char* kMusicListPath = "grpdat/CSel/bgmselect.txt";

struct ItemKey {
    const char* key;
    int32_t id;
};

struct PageList {
    ItemKey heading;
    std::vector<ItemKey> items;
};

// The pages in order, each walked in this order.
const PageList& Page(int32_t page) {
    // The position here is also the index into pageItems, and the methods adding rows name pages 1
    // and 4 by number, so moving a page means changing them too. Page 1 lists no items because
    // AddCharaChangeRows makes its rows.
    static const PageList pages[kTrainingPageCount] = {
        {{"TITLE01", 103},
         {{"RESTART", 1}, {"STATESAVE", 2}, {"STATELOAD", 3}, {"QUICKRESTARTSET", 117}, {"COMMANDLIST", 4},
          {"ID_BATTLESPEED", 71}, {"SOUNDSETTING", 5}, {"CONTROLERSETTING", 6}, {"KEYBOARDSETTING", 7},
          {"RANKMATCH_STANDBY_STOP", 84}, {"ALLDEFAULT", 85}, {"VSMESSAGEDISP", 116}, {"TOMISSIONMODE", 9},
          {"CHARACTERSELECT", 10}, {"EXIT", 87}, {"CASUALMATCHEXIT", 88}, {"NETEXIT", 89},
          {"PLAYERMATCHEXIT", 90}}},
        {{"TITLE07", kCharaPageHeading}, {}},
        {{"TITLE02", 100},
         {{"LIFERECOVERY", 11}, {"LIFE1P", 12}, {"LIFE2P", 13}, {"EXGMODE", 14}, {"EXGSTARTVAL1P", 65},
          {"EXGSTARTVAL2P", 66}, {"TUGMODE", 15}, {"TUGSTARTVAL1P", 63}, {"TUGSTARTVAL2P", 64}, {"TSSTARTVAL", 62},
          {"SURGEMODE", 16}}},
        {{"TITLE03", 97},
         {{"ENEMYSTATUS", 20}, {"ENEMYDEFENSE", 21}, {"ENEMYDEFTYPE", 22}, {"THROWRECOVERY", 23}, {"CPULEVEL", 35},
          {"COUNTERHIT", 18}, {"GUARDSHIELD", 28}, {"GUARDSHIELDHIT", 29}, {"ALLBOUNDRECOVERY", 24},
          {"AIRRECOVERY", 25}, {"DOWNRECOVERY", 26}, {"QUICKRECOVERY", 27}}},
        {{"TITLE05", 98}, {{"REPTYPE", 59}, {"DUMMYRECTYPE", 83}}},
        {{"TITLE08", 105},
         {{"BOUNDRECOVERYMV", 30}, {"BOUNDRECOVERYMV_1", 31}, {"BOUNDRECOVERYMV_2", 32}, {"BOUNDRECOVERYMV_3", 33},
          {"BOUNDRECOVERYMV_4", 34}}},
        {{"TITLE06", 102},
         {{"DAMAGEDISP", 67}, {"INPUTDISP", 68}, {"ATTACKSTATUSDISP", 69}, {"REPTIMEDISP", 58}, {"VIEWSCREEN", 8}}},
    };
    return pages[page];
}


// Which items the kind of training shows.
struct ShowRules {
    int32_t netWait = 0;  // 0 none, 1 casual, 2 ranked
    bool playerMatch = false;
    bool arcade = false;
};

bool Shown(int32_t id, const ShowRules& rules) {
    // These ids start hidden and the others shown; the rules below then override in turn, so a
    // later one wins. With netWait and playerMatch both set, only the player match exit remains of
    // the four exits, unless arcade changes nothing more.
    bool shown = !TrainingItem_InList(id, {88, 89, 90, 116, 117, 118});
    if (rules.netWait) {
        // A network wait swaps the plain exit for its own: 1 shows kTrItemCasualExit, 2 shows
        // kTrItemNetExit.
        if (TrainingItem_InList(id, {kTrItemExit, kTrItemMission, kTrItemPlayerMatchExit})) shown = false;
        if (id == kTrItemCasualExit) shown = rules.netWait == 1;
        if (id == kTrItemNetExit) shown = rules.netWait == 2;
    }
    if (rules.playerMatch) {
        if (id == kTrItemPlayerMatchExit) shown = true;
        if (TrainingItem_InList(id, {kTrItemMission, kTrItemExit, kTrItemCasualExit, kTrItemNetExit})) shown = false;
    }
    if (id == kTrItemRankStandbyStop) shown = rules.netWait != 0;
    // Applied last, so kTrItemExit is hidden here whatever the other rules chose, and ids 116 to
    // 118 appear in this case alone.
    if (rules.arcade) {
        if (TrainingItem_InList(id, {5, 6, 7, 10, kTrItemInputDelay, kTrItemExit})) shown = false;
        if (TrainingItem_InList(id, {116, 117, 118})) shown = true;
    }
    return shown;
}

// Adds R, G and B to the prefix, so "col" reads colR, colG and colB. A missing channel counts as
// 255, which makes a section without colours white; 225, 225 and 125 give 0xFFE1E17D.
uint32_t ReadColour(CIniFile& ini, const char* section, const char* prefix) {
    char key[64];
    uint32_t colour = 0xFF000000u;
    const char* channels[3] = {"R", "G", "B"};
    for (int32_t c = 0; c < 3; ++c) {
        std::snprintf(key, sizeof key, "%s%s", prefix, channels[c]);
        colour |= uint32_t(std::clamp(ini.GetInt(section, key, 255), 0, 255)) << (16 - 8 * c);
    }
    return colour;
}

std::string ReadText(CIniFile& ini, const char* section, const char* key, int32_t bytes) {
    // Zeroed first, so the result is an empty string if GetString writes nothing.
    std::vector<char> text(size_t(bytes), '\0');
    ini.GetString(section, key, text.data(), bytes);
    return text.data();
}

// The help line: "info_ac" in arcade-style training when present, else
// "info".
std::string ReadInfo(CIniFile& ini, const char* section, bool arcade) {
    if (arcade && ini.GetValue(section, "info_ac")) return ReadText(ini, section, "info_ac", kInfoBytes);
    return ReadText(ini, section, "info", kInfoBytes);
}

// Marked to be left out in this kind of training.
bool MarkedOut(CIniFile& ini, const char* section, bool arcade) {
    // Each kind of training has its own key, so a section can be left out of one and stay in the
    // other; a missing key keeps it in.
    return ini.GetInt(section, arcade ? "without_ac" : "without_win", 0) != 0;
}

void ReadValueEntries(CIniFile& ini, const char* key, bool arcade, SceneDlgItem& item) {
    // Entry sections are the item's key plus two digits, such as ENEMYSTATUS00 to ENEMYSTATUS31. A
    // gap is skipped and does not end the list: with only 00 and 02 present, 02 becomes index 1.
    // The index is therefore not the section number, and the setting is known by its "value".
    for (int32_t n = 0; n < kEntrySections; ++n) {
        char section[96];
        std::snprintf(section, sizeof section, "%s%02d", key, n);
        if (!ini.HasSection(section) || MarkedOut(ini, section, arcade)) continue;
        SceneDlgItem entry;
        entry.SetText(ReadText(ini, section, "word", kLabelBytes).c_str(), ReadInfo(ini, section, arcade).c_str());
        entry.id = ini.GetInt(section, "value", -1);
        entry.colour = item.colour;
        item.entries.push_back(std::make_unique<SceneDlgItem>(entry));
    }
}

void ReadGaugeEntries(CIniFile& ini, const char* key, SceneDlgItem& item) {
    // Gauge entries are numbered keys in the item's own section, not sections of their own. A key
    // missing within the count still makes an entry, with the value -1.
    const int32_t count = std::clamp(ini.GetInt(key, "count", 0), 0, kEntrySections);
    for (int32_t n = 0; n < count; ++n) {
        char name[32];
        SceneDlgItem entry;
        std::snprintf(name, sizeof name, "word%02d", n);
        entry.SetText(ReadText(ini, key, name, kLabelBytes).c_str());
        std::snprintf(name, sizeof name, "value%02d", n);
        entry.id = ini.GetInt(key, name, -1);
        std::snprintf(name, sizeof name, "gaugeval%02d", n);
        const int32_t gauge = ini.GetInt(key, name, kGaugeSameAsValue);
        // Without its own gauge a value of 5000 also gives a gauge of 5000, which DrawRow measures
        // against the item's max.
        entry.gauge = gauge == kGaugeSameAsValue ? entry.id : gauge;
        entry.colour = item.colour;
        item.entries.push_back(std::make_unique<SceneDlgItem>(entry));
    }
}

// Copies the item's colour, so the item has to be read before entries are added to it.
void AddEntry(SceneDlgItem& item, const char* text, int32_t value) {
    SceneDlgItem entry;
    entry.SetText(text);
    entry.id = value;
    entry.colour = item.colour;
    item.entries.push_back(std::make_unique<SceneDlgItem>(entry));
}

// The music select list's sections whose BGM exists (0 is always taken, a
// missing "num" counts as 1).
void AddMusicEntries(SceneDlgItem& item, const std::string& musicList) {
    CIniFile ini;
    ini.Attach(musicList.c_str());
    for (int32_t n = 0; n < kMusicSections; ++n) {
        char section[8];
        std::snprintf(section, sizeof section, "%02d", n);
        if (!ini.HasSection(section)) continue;
        // The entry's value is this BGM number, not the section number, and gaps between sections
        // do not matter.
        const int32_t number = ini.GetInt(section, "num", 1);
        if (number != 0 && !Bgm_IsValidNo(number)) continue;
        AddEntry(item, ReadText(ini, section, "name", kMusicNameBytes).c_str(), number);
    }
}

}  // namespace

// On false the section is absent or marked out and the caller must drop the item, of which at most
// the colour was set. Entries are appended, so the item passed in should be a new one.
bool CBtlTrainingMenu::ReadItem(SceneDlgItem& item, const char* key, int32_t id, CIniFile& ini) {
    if (!ini.HasSection(key)) return false;
    const bool arcade = arcadeStyle != 0;
    const int32_t type = ini.GetInt(key, "type", 0);
    // Read before the entries, which copy it.
    item.colour = ReadColour(ini, key, "col");
    // An item marked out is dropped like a marked entry: a row with no label
    // that does nothing would only confuse.
    if (MarkedOut(ini, key, arcade)) return false;
    item.SetText(ReadText(ini, key, "word", kLabelBytes).c_str(), ReadInfo(ini, key, arcade).c_str());
    item.id = id;
    switch (type) {
    case kDlgItemValueList:
        item.kind = kDlgItemValueList;
        ReadValueEntries(ini, key, arcade, item);
        break;
    case kDlgItemGaugeList:
        item.kind = kDlgItemGaugeList;
        item.max = ini.GetInt(key, "max", 0);
        ReadGaugeEntries(ini, key, item);
        break;
    case kDlgItemNumber:
        item.kind = kDlgItemNumber;
        item.max = ini.GetInt(key, "max", 0);
        break;
    case kDlgItemHeading: item.kind = kDlgItemHeading; break;
    // A type not listed above makes a plain command row.
    default: item.kind = kDlgItemCommand; break;
    }
    return true;
}

void CBtlTrainingMenu::AddCharaChangeRows(CIniFile& ini, const std::string& musicList) {
    SceneDlgItemList& items = pageItems[1];
    const bool arcade = arcadeStyle != 0;
    // Arcade style reads other sections under the same ids, so labels can differ while the rows
    // stay the same to the rest of the menu.
    const ItemKey sides[2] = {{arcade ? "CHANGECHARA_PC" : "CHANGECHARA_1P", kTrItemChara1P},
                              {arcade ? "CHANGECHARA_ENEMY" : "CHANGECHARA_2P", kTrItemChara2P}};
    for (const ItemKey& side : sides) {
        SceneDlgItem item;
        if (!ReadItem(item, side.key, side.id, ini)) continue;
        // Forced to a value list whatever type the ini gives. Entries read from the ini stay, and
        // the characters follow them in table order.
        item.kind = kDlgItemValueList;
        for (int32_t chara : g_BtlCharaTable.order)
            if (BtlCharaTbl_IsSelectable(chara)) AddEntry(item, BtlCharaTbl_GetDisplayName(chara), chara);
        items.Push(item);
    }
    SceneDlgItem stage;
    if (ReadItem(stage, "CHANGECHARA_BG", kTrItemStage, ini)) {
        stage.kind = kDlgItemValueList;
        // Starts at 1, so entry 0 of the select list is not offered.
        for (int32_t i = 1; i < BtlBg_GetSelectListCount(); ++i) {
            const int32_t number = BtlBg_GetSelectListEntry(i);
            // The range is tested first, so the stage functions are asked only about numbers from
            // 0 to kBgStageCount - 1.
            if (number < 0 || number >= kBgStageCount || !BtlBg_IsSelectable(number)) continue;
            char name[128] = {};
            BtlBg_GetStageName(name, number);
            AddEntry(stage, name, number);
        }
        items.Push(stage);
    }
    SceneDlgItem music;
    if (ReadItem(music, "CHANGECHARA_BGM", kTrItemMusic, ini)) {
        music.kind = kDlgItemValueList;
        AddMusicEntries(music, musicList);
        items.Push(music);
    }
    SceneDlgItem apply;
    if (ReadItem(apply, "CHANGECHARA", kTrItemCharaChange, ini)) items.Push(apply);
    // A gauge row whose section is missing is skipped, but the others keep the id kTrItemGauge +
    // i, so the id still tells which gauge it is.
    const int32_t gauges = std::clamp(ini.GetInt("CHARA_GAUGE", "value", 0), 0, kTrainingGaugeRows);
    for (int32_t i = 0; i < gauges; ++i) {
        char key[32];
        // The closing underscore separates the two numbers: value entry 5 of row 3 is read from
        // CHARA_GAUGE03_05.
        std::snprintf(key, sizeof key, "CHARA_GAUGE%02d_", i);
        SceneDlgItem gauge;
        if (ReadItem(gauge, key, kTrItemGauge + i, ini)) items.Push(gauge);
    }
    SceneDlgItem delay;
    if (!arcade && ReadItem(delay, "INPUTDELAY", kTrItemInputDelay, ini)) items.Push(delay);
}

// Adds the dummy's moves to a row that already exists and does nothing if the row was not built. A
// null ini leaves the delay picker's title alone. Present entries are kept, so calling this again
// without clearing them repeats the moves.
void CBtlTrainingMenu::AddCommandEntries(int32_t id, CIniFile* ini) {
    SceneDlgItem* item = FindItem(id);
    if (!item) return;
    for (const TrainingCmdListEntry& entry : g_TrainingCmdList.entries)
        if (TrainingCmd_IsChoice(entry))
            AddEntry(*item, entry.text.c_str(), TrainingCmd_ChoiceValue(entry.command, entry.stick, entry.flags));
    // The first row found sets the title; once it holds text, later calls skip the read.
    if (ini && delayPickerTitle.empty()) delayPickerTitle = ReadText(*ini, "WORD_CHANGEDELAYFRAME", "word", kLabelBytes);
}

void CBtlTrainingMenu::AddDummySlotRows(CIniFile* ini) {
    // Without an ini no rows are built and only the ticks at the end are brought up to date.
    if (ini) {
        for (int32_t slot = 0; slot < kTrainingDummySlots; ++slot) {
            char key[32];
            std::snprintf(key, sizeof key, "DUMMYSLOT_%02d", slot);
            if (ReadText(*ini, key, "word", kLabelBytes).empty()) continue;
            SceneDlgItem row;
            if (!ReadItem(row, key, kTrItemDummySlot + slot, *ini)) continue;
            row.kind = kDlgItemValueList;
            // The row ends up with one entry holding its own label and help line. A single entry
            // makes DrawRow leave out the arrows and the bar, and DrawInfo takes the help from it.
            row.entries.clear();
            AddEntry(row, row.text.c_str(), 0);
            row.entries.back()->info = row.info;
            pageItems[4].Push(row);
        }
        emptySlotText = ReadText(*ini, "WORD_NODUMMY", "word", kLabelBytes);
    }
    // Covers every slot, with or without a row, and unticks those with nothing recorded.
    for (int32_t slot = 0; slot < kTrainingDummySlots; ++slot)
        if (Hook_Ask(TrainingMenu_Services().dummySlotFrames, 0, slot) <= 0) TrainingMenu_SetSlotSelected(slot, 0);
}

// The first heading becomes the page's title and everything that is not a heading becomes a row;
// further headings end up in neither. The numbers stored are positions in pageItems, so the lists
// must be filled again whenever items are added or removed.
void CBtlTrainingMenu::FillRowLists() {
    for (int32_t p = 0; p < kTrainingPageCount; ++p) {
        pageRows[p].clear();
        headingIndex[p] = -1;
        const SceneDlgItemList& items = pageItems[p];
        for (int32_t i = 0; i < items.Count(); ++i) {
            if (items.At(i)->kind != kDlgItemHeading) pageRows[p].push_back(i);
            else if (headingIndex[p] < 0) headingIndex[p] = i;
        }
    }
}

bool CBtlTrainingMenu::BuildItems() {
    FileText iniText;
    FileText musicText;
    // Both files must load before anything is built, so a failure leaves the pages as they were.
    if (!iniText.Load(kTrainingMenuIniPath) || !musicText.Load(kMusicListPath)) return false;
    BuildItemsFrom(iniText.Data(), std::string(musicText.Data(), musicText.Size()));
    return true;
}

// Only appends to pageItems, so it expects empty pages; a second run on the same menu would repeat
// the rows.
void CBtlTrainingMenu::BuildItemsFrom(const char* iniText, const std::string& musicList) {
    CIniFile ini;
    ini.Attach(iniText);
    wordColor = ReadColour(ini, "DATA", "MenuWord_DefaultColor");
    barColor = ReadColour(ini, "DATA", "MenuBar_DefaultColor");
    barSelectColor = ReadColour(ini, "DATA", "MenuBar_SelectColor");
    const TrainingMenuServices& services = TrainingMenu_Services();
    ShowRules rules;
    // Asked once per build: the rows fit the kind of training at this moment and do not follow a
    // later change.
    rules.netWait = Hook_Ask(services.netWaitMatch, 0);
    rules.playerMatch = Hook_Ask(services.playerMatchRoom, false);
    rules.arcade = arcadeStyle != 0;
    for (int32_t p = 0; p < kTrainingPageCount; ++p) {
        const PageList& list = Page(p);
        SceneDlgItem heading;
        // The heading does not go through Shown, and a page whose heading is missing still gets
        // its items.
        if (ReadItem(heading, list.heading.key, list.heading.id, ini)) pageItems[p].Push(heading);
        if (list.heading.id == kCharaPageHeading) AddCharaChangeRows(ini, musicList);
        for (const ItemKey& key : list.items) {
            SceneDlgItem item;
            // Shown comes first, so the section of a hidden item is not read at all.
            if (Shown(key.id, rules) && ReadItem(item, key.key, key.id, ini)) pageItems[p].Push(item);
        }
    }
    // Covers five ids in a row; AddCommandEntries passes over those whose row the ini left out.
    for (int32_t id = kTrItemBoundMove; id < kTrItemBoundMove + 5; ++id) AddCommandEntries(id, &ini);
    AddDummySlotRows(&ini);
    FillRowLists();
}

bool CBtlTrainingMenu::BuildItemsOnce() {
    if (itemsLoaded) return true;
    if (!BuildItems()) return false;
    // Set only after a successful build, so a failed load is tried again on the next call, while a
    // finished one is not repeated and cannot double the rows.
    itemsLoaded = 1;
    return true;
}
