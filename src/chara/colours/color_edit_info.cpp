/*
 * Runs the colour-edit script in a private VM, flattens its table into one list of values with a
 * run per character and entry, and passes the palette indices on to the colour records. Text goes
 * through NetColorEditInfo_ParseText to NetColorEditInfo_Read, which empties the content and
 * refills it run by run; the getters find values through the runs. NetColorEditInfo_Parse fills
 * the shared content, while NetColorEditInfo_LoadPartTables works on a local one.
 */
#include "chara/colours/color_edit_info.h"

#include <algorithm>
#include <cstdio>

#include "files/file_text.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sprite/color_record.h"
#include "sqbind/object.h"

namespace {

constexpr int32_t kParseStackSize = 1024;
constexpr const char* kScriptName = "CColorEdit_LoadInfo";

NetColorEditInfo g_colorEditInfo;

bool InTable(int32_t chara, int32_t entry) {
    return chara >= 0 && chara < kNetColorEditCharas && entry >= 0 && entry < kNetColorEditEntries;
}

// The view number, then the integers of "List" when it is an array that
// holds any.
std::vector<int32_t> RunOf(const sqbind::Object& entry) {
    const sqbind::Object view = entry.GetSlot("ViewNo");
    // The view number goes in first even when it is missing (then 0), so a run made here holds at
    // least one value. {ViewNo = 2, List = [4, 5]} gives {2, 4, 5}.
    std::vector<int32_t> run{view.IsNull() ? 0 : int32_t(view.ToInt())};
    SqArray_ForEach(entry.GetSlot("List"),
                    [&](int32_t, const sqbind::Object& index) { run.push_back(int32_t(index.ToInt())); });
    return run;
}

}  // namespace

NetColorEditInfo& NetColorEditInfo_Get() { return g_colorEditInfo; }

bool NetColorEditInfo_LoadFile(FileText& text) {
    text.Free();
    return text.Load(kNetColorEditInfoPath);
}

void NetColorEditInfo_Parse(const FileText& text) {
    if (text.Data()) NetColorEditInfo_ParseText(text.Data(), int32_t(text.Size()), g_colorEditInfo);
}

void NetColorEditInfo_ParseText(const char* text, int32_t length, NetColorEditInfo& info) {
    // A VM of its own: the file runs beside the game thread's VMs, and a
    // script that fails leaves nothing behind in them.
    CSquirrel vm(kParseStackSize);
    if (vm.LoadScriptBuffer(text, length, kScriptName, kNetColorEditInfoPath)) NetColorEditInfo_Read(vm, info);
}

bool NetColorEditInfo_Read(CSquirrel& vm, NetColorEditInfo& info) {
    NetColorEditInfo_Reset(info);
    const sqbind::Object table = sqbind::RootTable(vm.GetVM()).GetSlot(kNetColorEditTableName);
    if (table.GetType() != OT_TABLE) return true;
    // Only the characters the runs have room for: the file could name up to
    // chara99.
    for (int32_t chara = 0; chara < kNetColorEditCharas; ++chara) {
        char name[16];
        std::snprintf(name, sizeof name, "chara%02d", chara);
        const sqbind::Object entries = table.GetSlot(name);
        if (entries.GetType() != OT_ARRAY) continue;
        SQ_ObjectArray view(entries);
        const int32_t count = std::min(view.Length(), kNetColorEditEntries);
        for (int32_t entry = 0; entry < count; ++entry) {
            sqbind::Object element;
            // An element that cannot be read keeps its run at {0, 0}; later elements still land
            // under their own index.
            if (view.GetAt(element, entry)) NetColorEditInfo_SetRun(info, chara, entry, RunOf(element));
        }
    }
    return true;
}

void NetColorEditInfo_Reset(NetColorEditInfo& info) {
    // The runs hold positions in the value list, so both have to be emptied together.
    info.runs = {};
    info.values = {};
}

void NetColorEditInfo_SetRun(NetColorEditInfo& info, int32_t chara, int32_t entry, const std::vector<int32_t>& run) {
    if (!InTable(chara, entry)) return;
    // The start is the list's size before the append, so this line must come first. With an empty
    // list, {2, 4, 5} gets {0, 3} and the next run starts at 3.
    info.runs[size_t(chara)][size_t(entry)] = {int32_t(info.values.size()), int32_t(run.size())};
    info.values.insert(info.values.end(), run.begin(), run.end());
}

int32_t NetColorEditInfo_GetValue(const NetColorEditInfo& info, int32_t chara, int32_t entry, int32_t k) {
    if (!InTable(chara, entry) || k < 0 || k >= NetColorEditInfo_GetCount(info, chara, entry)) return 0;
    // The 1 skips the view number: for the run {3, 4}, k = 0 reads values[4] and k = 2 reads
    // values[6], the last one.
    return info.values[size_t(info.runs[size_t(chara)][size_t(entry)].start + 1 + k)];
}

int32_t NetColorEditInfo_GetCount(const NetColorEditInfo& info, int32_t chara, int32_t entry) {
    return InTable(chara, entry) ? info.runs[size_t(chara)][size_t(entry)].count - 1 : 0;
}

void NetColorEditInfo_RegisterPartTables(const NetColorEditInfo& info) {
    for (int32_t chara = 0; chara < kNetColorEditCharas; ++chara) {
        const auto& runs = info.runs[size_t(chara)];
        if (std::all_of(runs.begin(), runs.end(), [](const NetColorEditRun& run) { return run.count == 0; })) continue;
        for (int32_t part = 1; part < kColourParts; ++part) {
            std::vector<uint8_t> entries;
            // An empty run counts -1, so the loop does not start and an empty list is registered
            // for that part.
            for (int32_t k = 0; k < NetColorEditInfo_GetCount(info, chara, part); ++k) {
                const int32_t index = NetColorEditInfo_GetValue(info, chara, part, k);
                // A palette has 256 entries, numbered as bytes.
                if (index >= 0 && index <= UINT8_MAX) entries.push_back(uint8_t(index));
            }
            for (int32_t variant = 0; variant < kColourVariants; ++variant)
                ColorRecord_SetPartTable(chara, variant, part, entries);
        }
    }
}

bool NetColorEditInfo_LoadPartTables() {
    FileText text;
    if (!NetColorEditInfo_LoadFile(text)) return false;
    // Kept apart from g_colorEditInfo, which the avatar loader may be filling on its own thread.
    NetColorEditInfo info;
    // When the script does not run, the content stays empty, the registration skips every
    // character, and the result is still true.
    if (text.Data()) NetColorEditInfo_ParseText(text.Data(), int32_t(text.Size()), info);
    NetColorEditInfo_RegisterPartTables(info);
    return true;
}
