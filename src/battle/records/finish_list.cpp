/*
 * Reads the finish list from a script and looks entries up by name and type. Loading adds to the
 * list, and the KO kind is then taken from the category of the entry found.
 */
#include "battle/records/finish_list.h"

#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

CBtlFinishList g_BtlFinishList;

namespace {
constexpr const char* kFinishScriptName = "finishlist";
constexpr int32_t kFinishWayThrow = 1;
constexpr int32_t kKoKindNormal = 1;
constexpr int32_t kKoKindSpecial = 2;
}

int32_t CBtlFinishList_Load(CBtlFinishList& list, const char* path) {
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    // Collected apart from the list, whose entries are only appended to: loading a second file
    // keeps the first one's, and those win a search for the same name and type.
    std::vector<BtlFinishEntry> read;
    bool found = false;
    if (vm.LoadScriptFile(path, kFinishScriptName)) {
        const sqbind::Object table = sqbind::RootTable(vm.GetVM()).GetSlot("FinishList_Table");
        // Tells whether the table exists, so the answer is 1 even when none of its elements could
        // be used.
        found = table.GetType() != OT_NULL;
        SqArray_ForEach(table, [&](int32_t, const sqbind::Object& element) {
            if (element.GetType() != OT_TABLE) return;
            const char* name = Sqrat_GetStringSlot(element, "name");
            if (!name) return;
            const int32_t category = Sqrat_GetIntSlot(element, "category", 1);
            // Categories below 2, such as 0 or -3, are stored as 1.
            read.push_back({name, Sqrat_GetIntSlot(element, "type", 0), category < 2 ? 1 : category,
                            Sqrat_GetIntSlot(element, "noannounce", 0)});
        });
    }
    vm.RemoveScript(kFinishScriptName);
    list.entries.insert(list.entries.end(), read.begin(), read.end());
    return found ? 1 : 0;
}

BtlFinishEntry CBtlFinishList_Find(const CBtlFinishList& list, const char* name, int32_t type) {
    if (name)
        for (const BtlFinishEntry& entry : list.entries)
            if (entry.type == type && entry.name == name) return entry;
    return {};
}

// `way` picks the name and is also the type searched for: 1 looks for "throw" of type 1, 0 for
// "normal" of type 0. A category of 2 or more, say 3, answers 2; anything lower answers 1.
int32_t CBtlFinishList_KoKind(const CBtlFinishList& list, int32_t way) {
    const char* name = way == kFinishWayThrow ? "throw" : "normal";
    const BtlFinishEntry entry = CBtlFinishList_Find(list, name, way);
    return entry.category >= kKoKindSpecial ? kKoKindSpecial : kKoKindNormal;
}
