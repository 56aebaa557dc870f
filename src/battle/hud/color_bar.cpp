/*
 * Loads each character's colour bar entries from a script file and hands them out as packed
 * colours. The table maps a character to a slot, given out in order of first load, and each slot
 * holds a fixed number of entries. BtlColorBar_LoadAll fills the global table for the live
 * characters; BtlColorBar_Get then returns an entry or null, and BtlColorBar_Colour packs one of
 * its three colours.
 */
#include "battle/hud/color_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/records/chara_table.h"
#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

BtlColorBarTable g_BtlColorBars;

namespace {

constexpr const char* kColorBarScript = "CharaColorBar";
// The script machines data tables are read on have this much stack.
constexpr int32_t kColorBarStack = 1024;

// Takes up to three colours of three channels and ignores further elements. Missing or non-numeric
// ones leave the entry's value alone. Numbers keep their low 8 bits, so 256 becomes 0.
void ReadRgb(const sqbind::Object& rgb, BtlColorBarEntry& entry) {
    SqArray_ForEach(rgb, [&](int32_t k, const sqbind::Object& triple) {
        if (k >= 3) return;
        SqArray_ForEach(triple, [&](int32_t c, const sqbind::Object& value) {
            if (c < 3 && (value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT))
                entry.rgb[k][c] = int32_t(uint8_t(value.ToInt()));
        });
    });
}

void ReadColourEntry(const sqbind::Object& element, BtlColorBarEntry& entry) {
    if (element.GetType() != OT_TABLE) return;
    // Names that would not fit with their end mark are not kept.
    if (const char* name = Sqrat_GetStringSlot(element, "name"); name && std::strlen(name) < kColorBarNameBytes)
        std::strcpy(entry.name, name);
    ReadRgb(element.GetSlot("rgb"), entry);
    // Any table counts as a valid entry, even without a usable name or colours.
    entry.valid = 1;
}

}  // namespace

BtlColorBarTable::BtlColorBarTable() { std::fill(std::begin(map), std::end(map), -1); }

void BtlColorBar_Reset(BtlColorBarTable& table) {
    // -1 marks a character without a slot, as 0 is a real slot. Old slot contents may stay, since
    // no character maps to them and a load resets its slot first.
    std::fill(std::begin(table.map), std::end(table.map), -1);
    table.count = 0;
}

bool BtlColorBar_LoadChara(BtlColorBarTable& table, int32_t chara, CSquirrel& vm) {
    if (chara < 0 || chara >= kColorBarCharacters) return false;
    int32_t slot = table.map[chara];
    if (slot < 0) {
        if (table.count >= kColorBarSlots) return false;
        // A character keeps its slot for later loads, and the slot stays taken even if the file
        // then fails to load.
        slot = table.map[chara] = table.count++;
    }
    BtlColorBarEntry* entries = table.slots[slot];
    // Resetting first keeps entries of an earlier load from surviving when the new file lists
    // fewer.
    std::fill(entries, entries + kColorBarEntries, BtlColorBarEntry{});
    const char* shortName = BtlCharaTbl_GetNameShort(chara);
    if (!shortName) return false;
    char path[160];
    std::snprintf(path, sizeof path, "./grpdat/CharaColorBar/cb_%s.txt", shortName);
    const bool ran = vm.LoadScriptFile(path, kColorBarScript) != 0;
    if (ran) {
        SqArray_ForEach(sqbind::RootTable(vm.GetVM()).GetSlot("Color"), [&](int32_t n, const sqbind::Object& element) {
            if (n < kColorBarEntries) ReadColourEntry(element, entries[n]);
        });
    }
    // Done whether or not the script ran, so the name is free for another load on the same
    // machine.
    vm.RemoveScript(kColorBarScript);
    return ran;
}

void BtlColorBar_LoadAll() {
    const int32_t count = std::min<int32_t>(int32_t(g_BtlCharaTable.entries.size()), kColorBarCharacters);
    for (int32_t chara = 0; chara < count; ++chara) {
        if (!g_BtlCharaTable.entries[size_t(chara)].live) continue;
        // A machine of its own per file, so no file sees another's table.
        CSquirrel vm(kColorBarStack);
        // A failed load is logged and the loop goes on to the next character.
        if (!BtlColorBar_LoadChara(g_BtlColorBars, chara, vm))
            Log_Line("talvorin: no colour bar for character %d (%s)", chara,
                     BtlCharaTbl_GetNameShortText(chara).c_str());
    }
}

const BtlColorBarEntry* BtlColorBar_Get(const BtlColorBarTable& table, int32_t chara, int32_t n) {
    if (chara < 0 || chara >= kColorBarCharacters || n < 0 || n >= kColorBarEntries) return nullptr;
    const int32_t slot = table.map[chara];
    // Covers characters that were never loaded, whose map value is -1.
    if (slot < 0 || slot >= table.count) return nullptr;
    const BtlColorBarEntry& entry = table.slots[slot][n];
    return entry.valid ? &entry : nullptr;
}

// k outside 0 to 2 takes the nearest colour. The result is opaque, with red above green above
// blue: (255, 128, 0) gives 0xFFFF8000.
uint32_t BtlColorBar_Colour(const BtlColorBarEntry& entry, int32_t k) {
    const int32_t* c = entry.rgb[std::clamp(k, 0, 2)];
    auto byte = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return 0xFF000000u | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}
