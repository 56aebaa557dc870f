/*
 * Turns the character script into g_BtlCharaTable and answers questions about its entries by
 * character number. Loading clears the table, reads the script, sorts the order list, then
 * overlays the display names and fills the random pool, and each of these steps needs the one
 * before. The accessors go through Live or LiveAlive, which do the range check. Name pointers they
 * return point into the table, so they last only until it is next reset, loaded or renamed.
 */
#include "battle/records/chara_table.h"

#include <algorithm>

#include "battle/records/progress_records.h"
#include "files/ascii_case.h"
#include "files/code_page.h"
#include "files/string_list.h"
#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

BtlCharaTable g_BtlCharaTable;

namespace {
using sqbind::Object;

constexpr const char* kCharaTableClassName = "_CBtlCharaTable";

// Ties a script key to the entry member it fills and the value used when the key is missing, so
// one loop in ReadEntry reads them all.
struct CharaIntKey {
    const char* key;
    int32_t BtlCharaEntry::*field;
    int32_t fallback;
};

// The fallbacks repeat the member defaults in BtlCharaEntry; keep the two in step. The 9999 for
// "order" puts entries without one behind those with smaller values.
constexpr CharaIntKey kEntryInts[] = {
    {"isAlive", &BtlCharaEntry::alive, 1},
    {"unselect", &BtlCharaEntry::unselectable, 0},
    {"norandom", &BtlCharaEntry::noRandom, 0},
    {"SecretFlag", &BtlCharaEntry::secretFlags, 0},
    {"drawtype", &BtlCharaEntry::drawType, 0},
    {"order", &BtlCharaEntry::order, 9999},
    {"stage", &BtlCharaEntry::stage, 0},
    {"bgm", &BtlCharaEntry::music, 0},
    {"hide", &BtlCharaEntry::hide, -1},
    {"release", &BtlCharaEntry::release, -1},
    {"release2", &BtlCharaEntry::release2, -1},
    {"release3", &BtlCharaEntry::release3, -1},
    {"hideScenario", &BtlCharaEntry::hideScenario, -1},
    {"releaseScenario", &BtlCharaEntry::releaseScenario, -1},
    {"releaseScenario2", &BtlCharaEntry::releaseScenario2, -1},
    {"tag", &BtlCharaEntry::tag, 0},
    {"releaseColor", &BtlCharaEntry::releaseColor, -1},
    {"releaseColor2", &BtlCharaEntry::releaseColor2, -1},
    {"init", &BtlCharaEntry::init, 0},
    {"CPartFlag", &BtlCharaEntry::partFlags, 0},
};

// Lower-cases ASCII letters only, stepping over two-byte characters whole:
// a Shift-JIS trail byte may look like a capital letter.
std::string LowerShortName(const char* text) {
    std::string lower(text);
    const uint32_t size = uint32_t(lower.size());
    for (uint32_t i = 0; i < size; ++i) {
        // This step and the loop's own together pass both bytes. In the pair 0x83 0x41 the second
        // byte equals 'A'; lowering it to 0x61 would turn it into a different character.
        if (StrUtil_IsPairAt(CodePage_Japanese, lower.data(), i, size)) {
            ++i;
            continue;
        }
        lower[i] = AsciiLower(lower[i]);
    }
    return lower;
}


// A bad element yields an entry that is not live instead of being dropped. It still fills its
// place in the vector, so the position of each later entry remains its character number.
BtlCharaEntry ReadEntry(const Object& element, int32_t index) {
    BtlCharaEntry entry;
    if (element.GetType() != OT_TABLE) return entry;
    const char* shortName = Sqrat_GetStringSlot(element, "name_short");
    const char* longName = Sqrat_GetStringSlot(element, "name_long");
    const char* displayName = Sqrat_GetStringSlot(element, "name_str");
    if (!shortName || !longName || !displayName) return entry;
    const char* masterName = Sqrat_GetStringSlot(element, "name_master");
    entry.live = 1;
    entry.index = index;
    entry.nameShort = LowerShortName(shortName);
    entry.nameLong = longName;
    entry.nameMaster = masterName ? masterName : "";
    entry.nameDisplay = displayName;
    for (const CharaIntKey& k : kEntryInts) entry.*k.field = Sqrat_GetIntSlot(element, k.key, k.fallback);
    entry.tagChara[0] = Sqrat_GetIntSlot(element, "tag_chara_no0", 0);
    entry.tagChara[1] = Sqrat_GetIntSlot(element, "tag_chara_no1", 0);
    return entry;
}

// The result has exactly `count` values; a cell that cannot be read, or holds no integer, stays 0.
std::vector<int32_t> ReadInts(const Object& array, int32_t count) {
    std::vector<int32_t> values(size_t(count), 0);
    SQ_ObjectArray view(array);
    for (int32_t i = 0; i < count; ++i) {
        Object cell;
        if (view.GetAt(cell, i)) values[size_t(i)] = int32_t(cell.IntOr(0));
    }
    return values;
}

int32_t ArrayLength(const Object& array) {
    if (array.GetType() != OT_ARRAY) return 0;
    SQ_ObjectArray view(array);
    return std::max(view.Length(), 0);
}

// Takes two passes, because the width must be known before a row is copied. Rows of 8, 6 and 8
// cells give 6 columns, and the last two cells of the longer rows are dropped. A row that is not
// an array counts as length 0 and so empties the whole grid.
void ReadSelectGrid(const Object& rows, BtlCharaTable& table) {
    // -1 means no row seen yet, which keeps it apart from a real row of length 0; with no rows at
    // all it becomes 0 below.
    int32_t columns = -1;
    SqArray_ForEach(rows, [&](int32_t, const Object& row) {
        const int32_t length = ArrayLength(row);
        columns = columns < 0 ? length : std::min(columns, length);
    });
    table.selectColumns = std::max(columns, 0);
    SqArray_ForEach(rows, [&](int32_t, const Object& row) { table.selectGrid.push_back(ReadInts(row, table.selectColumns)); });
}

void ReadCharaTable(const Object& root, BtlCharaTable& table) {
    SqArray_ForEach(root.GetSlot("Status"),
                [&](int32_t i, const Object& element) { table.entries.push_back(ReadEntry(element, i)); });
    ReadSelectGrid(root.GetSlot("SelectTable"), table);
    const Object defaults = root.GetSlot("SelectDefault");
    table.selectDefaults = ReadInts(defaults, ArrayLength(defaults));
    table.fileType = Sqrat_GetIntSlot(root, "_FileType", 0);
    for (int32_t i = 0; i < 3; ++i) {
        const std::string key = "AcVsMes" + std::to_string(i);
        const char* text = Sqrat_GetStringSlot(root, key.c_str());
        table.versusMessages[i] = text ? text : "";
    }
}

// Entries that are live but not alive still get a place in the order list; only the count leaves
// them out.
void BuildOrder(BtlCharaTable& table) {
    table.order.clear();
    table.liveCount = 0;
    for (const BtlCharaEntry& entry : table.entries) {
        if (!entry.live) continue;
        table.order.push_back(entry.index);
        if (entry.alive) ++table.liveCount;
    }
    // Stable, so that characters with equal order values, such as several at 9999, stay in number
    // order. The comparison may index by character number because a live entry's index is its
    // position.
    std::stable_sort(table.order.begin(), table.order.end(), [&](int32_t a, int32_t b) {
        return table.entries[size_t(a)].order < table.entries[size_t(b)].order;
    });
}

// The gate for untrusted numbers: null for a negative one, one past the end or an entry that is
// not live.
const BtlCharaEntry* Live(int32_t n) {
    const std::vector<BtlCharaEntry>& entries = g_BtlCharaTable.entries;
    if (n < 0 || size_t(n) >= entries.size() || !entries[size_t(n)].live) return nullptr;
    return &entries[size_t(n)];
}

const BtlCharaEntry* LiveAlive(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry && entry->alive ? entry : nullptr;
}
}  // namespace

void BtlCharaTbl_Reset() { g_BtlCharaTable = BtlCharaTable{}; }

bool BtlCharaTbl_Load(CSquirrel& vm) {
    // Cleared before the script runs, so a failed load leaves an empty table and not the previous
    // one.
    BtlCharaTbl_Reset();
    const bool ran = vm.LoadScriptFile(kCharaTablePath, kCharaTableClassName) != 0;
    if (ran) {
        const Object root = sqbind::RootTable(vm.GetVM()).GetSlot("Chara_Table");
        if (root.GetType() == OT_TABLE) ReadCharaTable(root, g_BtlCharaTable);
        g_BtlCharaTable.loaded = 1;
        // Also runs when "Chara_Table" is missing; the order list and count then come out empty.
        BuildOrder(g_BtlCharaTable);
    }
    vm.RemoveScript(kCharaTableClassName);
    return ran;
}

void BtlCharaTbl_LoadNames() {
    CExStringList names;
    if (!names.Load(kCharaNamesPath)) return;
    // Once the file has loaded it decides every live entry's name: with 10 names, character 12
    // gets an empty one even if the table gave it a name.
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries)
        if (entry.live) entry.nameDisplay = entry.index < names.GetCount() ? names.Get(entry.index) : "";
}

bool BtlCharaTbl_LoadAll() {
    bool loaded = false;
    {
        CSquirrel vm(CSquirrel::kDefaultStackSize);
        loaded = BtlCharaTbl_Load(vm);
    }
    if (!loaded) Log_Line("talvorin: %s did not load; no character can be chosen", kCharaTablePath);
    BtlCharaTbl_LoadNames();
    // Writes every slot of the pool, so numbers without a live entry get 0. The result reflects
    // the unlock mask at the moment of this call.
    for (int32_t n = 0; n < kRandomPoolCount; ++n) {
        const BtlCharaEntry* entry = Live(n);
        g_SaveDataVsWinRank.randomPool[n] =
            entry && !entry->noRandom && !entry->unselectable && BtlCharaTbl_IsSelectable(n) ? 1 : 0;
    }
    return loaded;
}

std::string BtlCharaTbl_GetNameShortText(int32_t n) {
    if (const BtlCharaEntry* entry = Live(n)) return entry->nameShort;
    // The number is printed unsigned, so -1 reads "[CharaNo.4294967295]".
    return "[CharaNo." + std::to_string(uint32_t(n)) + "]";
}

const char* BtlCharaTbl_GetNameShort(int32_t n) {
    const BtlCharaEntry* entry = LiveAlive(n);
    return entry ? entry->nameShort.c_str() : nullptr;
}

const char* BtlCharaTbl_GetDisplayName(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry ? entry->nameDisplay.c_str() : nullptr;
}

const char* BtlCharaTbl_GetMasterName(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry ? entry->nameMaster.c_str() : nullptr;
}

int32_t BtlCharaTbl_GetMusic(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry ? entry->music : -1;
}

// Compares exactly with names stored in lower case, so a name holding an ASCII capital letter
// finds nothing.
int32_t BtlCharaTbl_FindByName(const char* name) {
    if (!name || !*name) return -1;
    for (const BtlCharaEntry& entry : g_BtlCharaTable.entries)
        if (entry.live && entry.alive && entry.nameShort == name) return entry.index;
    return -1;
}

// Only the two together take an entry off the list: a `hide` other than -1 and the unselectable
// mark.
bool BtlCharaTbl_IsListable(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry && !(entry->hide != -1 && entry->unselectable);
}

bool BtlCharaTbl_IsShown(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    if (!entry) return false;
    // `hide` is the index of an unlock byte; -1 means no condition, and such an entry is shown
    // even when it is unselectable.
    return entry->hide == -1 || (BtlCharaTbl_IsListable(n) && SaveDataUnlocks_Byte(entry->hide) != 0);
}

bool BtlCharaTbl_IsSelectable(int32_t n) {
    const BtlCharaEntry* entry = LiveAlive(n);
    if (!entry || entry->unselectable) return false;
    // One shared bit is enough. Flags 6 with mask 4 give 4, so the character is open; with mask 1
    // they give 0 and it stays locked. Flags 0 need no unlock.
    const bool unlocked = entry->secretFlags == 0 || (uint32_t(entry->secretFlags) & g_SaveDataUnlocks.unlockMask) != 0;
    return unlocked && BtlCharaTbl_IsListable(n);
}

bool BtlCharaTbl_IsPlayable(int32_t n) { return BtlCharaTbl_IsSelectable(n); }

bool BtlCharaTbl_IsRandomSelectable(int32_t n) {
    const BtlCharaEntry* entry = Live(n);
    return entry && !entry->noRandom && !entry->unselectable && BtlCharaTbl_IsPlayable(n);
}

// Leaves out the unlock test that BtlCharaTbl_IsSelectable makes, so a still locked character
// passes.
bool BtlCharaTbl_IsAliveSelectable(int32_t n) {
    const BtlCharaEntry* entry = LiveAlive(n);
    return entry && !entry->unselectable;
}

bool BtlCharaTbl_IsTagChara(int32_t n) {
    const BtlCharaEntry* entry = LiveAlive(n);
    return entry && entry->tag == 1;
}

int32_t BtlCharaTbl_GetTagCharaNo(int32_t n, int32_t which) {
    // The tag test also proves that n is in range, which the direct indexing below relies on.
    if (!BtlCharaTbl_IsTagChara(n) || (which != 0 && which != 1)) return -1;
    return g_BtlCharaTable.entries[size_t(n)].tagChara[which];
}

int32_t BtlCharaTbl_OrderPosition(int32_t chara) {
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    const auto it = std::find(order.begin(), order.end(), chara);
    return it == order.end() ? -1 : int32_t(it - order.begin());
}
