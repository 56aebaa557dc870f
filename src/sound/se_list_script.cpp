/*
 * Runs list scripts and turns the table each one leaves into a list in the sound effect manager.
 * The script parameters and string are set first; SoundEffect_RunSeScript then publishes them to a
 * new VM and passes it to SeList_LoadTable, which runs the text, checks the table and only then
 * swaps the old list for the new. ReadList walks the table's entries and ReadElement builds an
 * element from each one it accepts. The parameters belong to no VM, so a value that one script
 * stores with SetParam is still there for the next script unless the game sets them again.
 */
#include "sound/se_list_script.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "files/dx_file.h"
#include "script/battle_script_vm.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {
constexpr const char* kStrParamName = "str_param";

int32_t g_params[kSeScriptParamCount] = {};
std::string g_strParam;

bool IsParam(int32_t i) { return i >= 0 && i < kSeScriptParamCount; }

// The script side of g_params. A write outside 0-31 is dropped, so a wrong index in a script
// cannot reach other memory.
void SetParamNative(int32_t i, int32_t value) {
    if (IsParam(i)) g_params[i] = value;
}

// An element's volume under the list volume, in single precision as the
// lists were tuned; held within the integer range whatever a script gives.
int32_t ScaledVolume(int32_t listVolume, int32_t volume) {
    // A list volume can only lower its elements. With 5000, an element of 8000 becomes 0.5 x 8000
    // = 4000; with 12000 it stays 8000.
    if (listVolume >= 10000) return volume;
    const float scaled = float(listVolume) / 10000.0f * float(volume);
    // 2147483520 is the largest float below 2^31. The integer limit 2147483647 would itself round
    // up to 2^31 as a float, and converting that to int32_t is undefined.
    return int32_t(std::clamp(scaled, -2147483520.0f, 2147483520.0f));
}

std::vector<std::string> ReadPaths(const sqbind::Object& table) {
    std::vector<std::string> paths;
    SQ_ObjectArray array(table.GetSlot("Path"));
    for (int32_t i = 0; i < array.Length(); ++i) {
        sqbind::Object entry;
        array.GetAt(entry, i);
        // An entry that is no string still takes its place as an empty prefix, so the "path"
        // numbers of the entries after it keep their meaning.
        paths.emplace_back(entry.GetType() == OT_STRING ? entry.ToString() : "");
    }
    return paths;
}

std::unique_ptr<CSoundEffect_Element> ReadElement(const sqbind::Object& entry, const char* file,
                                                  const std::vector<std::string>& paths, int32_t listVolume) {
    std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    element->type = Sqrat_GetShortSlot(entry, "type", 0);
    element->group = Sqrat_GetShortSlot(entry, "category", -1);
    element->nomute = Sqrat_GetIntSlot(entry, "nomute", 0) != 0;
    element->nofade = Sqrat_GetIntSlot(entry, "nofade", 0) != 0;
    element->prio = Sqrat_GetShortSlot(entry, "prio", kSePrioNone);
    element->check = Sqrat_GetShortSlot(entry, "check", 0);
    element->pathIndex = Sqrat_GetShortSlot(entry, "path", 0);
    element->volume = ScaledVolume(listVolume, Sqrat_GetIntSlot(entry, "volume", 10000));
    element->volumeType = Sqrat_GetIntSlot(entry, "volumetype", SeVolumeType_Effect);
    element->userParam = Sqrat_GetIntSlot(entry, "userparam", 0);
    // The sign is tested before the cast, as a negative index would turn into a huge size_t. An
    // index outside the array gives the file name with no prefix: with Path = ["./se/"] and file
    // "sys_cursor", path 0 gives "./se/sys_cursor" and path 3 gives "sys_cursor".
    const bool hasPath = element->pathIndex >= 0 && size_t(element->pathIndex) < paths.size();
    element->SetPath(((hasPath ? paths[size_t(element->pathIndex)] : std::string()) + file).c_str());
    return element;
}

void ReadList(const sqbind::Object& table, CSEff_ElementList& list) {
    const int32_t listVolume = Sqrat_GetIntSlot(table, "Volume", 10000);
    list.tableNum = std::max(Sqrat_GetIntSlot(table, "TableNum", 1), 1);
    list.useTable = Sqrat_GetIntSlot(table, "UseTable", 0);
    const std::vector<std::string> paths = ReadPaths(table);
    SQ_ObjectArray status(table.GetSlot("Status"));
    for (int32_t i = 0; i < status.Length(); ++i) {
        sqbind::Object entry;
        if (!status.GetAt(entry, i) || entry.GetType() != OT_TABLE) continue;
        const char* file = Sqrat_GetStringSlot(entry, "file");
        // Only the value 1 skips an element; an entry with cs_load_skip = 2 is still read.
        if (!file || Sqrat_GetIntSlot(entry, "cs_load_skip", 0) == 1) continue;
        // The index is the position in Status, not a count of accepted entries, so a skipped entry
        // does not renumber those after it.
        list.SetElement(i, ReadElement(entry, file, paths, listVolume));
    }
}

// The whole file through the file layer; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& text) {
    CDxFile file;
    if (!file.Open(path)) return false;
    const uint32_t size = file.GetSize();
    text.assign(size, '\0');
    // An empty file counts as read and gives an empty text; a short read counts as a failure.
    return size == 0 || (file.Read(text.data(), size, size) && file.GetTransferred() == size);
}
}  // namespace

int32_t SeList_LoadTable(CSquirrel* vm, const char* text, int32_t length, const char* listName) {
    if (!vm || !vm->GetVM()) return 0;
    if (!vm->LoadScriptBuffer(text, length, listName)) {
        vm->RemoveScript(listName);
        return 0;
    }
    const sqbind::Object table = sqbind::RootTable(vm->GetVM()).GetSlot(kSeListTableName);
    // Anything but a table (a number, say) would make an empty list in place
    // of a good one: such a script is refused like one without the table.
    if (table.GetType() != OT_TABLE) {
        vm->RemoveScript(listName);
        return 0;
    }
    CSoundEffect_Manager& manager = SoundEffect_GetManager();
    // The flag covers both the removal and the refill, so it is 1 for as long as the list is
    // absent or only partly filled.
    manager.loading = 1;
    manager.RemoveList(listName);
    ReadList(table, *manager.AddList(listName));
    vm->RemoveScript(listName);
    // On a VM that is used again, a table left here would be found by the next script that defines
    // none, and its list would be built from the old data.
    vm->DeleteRootEntry(kSeListTableName);
    manager.loading = 0;
    return 1;
}

int32_t SoundEffect_RunSeScript(const char* text, int32_t length, const char* listName) {
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    if (!vm.GetVM()) return 0;
    // Declared after vm and therefore destroyed before it. The bindings and the string must be in
    // the root table before the text runs, because a script may use them while it builds its
    // table.
    sqbind::Table functions(vm.GetVM());
    functions.Func("GetParam", SoundEffect_GetScriptParam);
    functions.Func("SetParam", SetParamNative);
    sqbind::RootTable(vm.GetVM()).Bind("SeFunc", functions);
    SoundEffect_SetScriptString(&vm, kStrParamName, g_strParam.c_str());
    return SeList_LoadTable(&vm, text, length, listName);
}

int32_t SoundEffect_LoadNormalSeList() {
    std::string text;
    if (!ReadWholeFile(kNormalSeListPath, text)) return 0;
    return SoundEffect_RunSeScript(text.data(), int32_t(text.size()), kNormalSeListName);
}

void SeList_LoadCommonList() {
    // All 32 words are replaced, so nothing that an earlier script stored with SetParam reaches
    // the common list.
    int32_t params[kSeScriptParamCount] = {};
    params[0] = SyncRand_Raw();
    params[kSeScriptParamCount - 1] = -1;
    SoundEffect_SetScriptParams(params);
    SoundEffect_LoadNormalSeList();
}

void SeList_InstallServices() { g_BtlScriptVmServices.loadCommonSeList = SeList_LoadCommonList; }

int32_t SoundEffect_SetScriptString(CSquirrel* vm, const char* name, const char* text) {
    if (vm && vm->GetVM() && text && name && name[0]) sqbind::RootTable(vm->GetVM()).SetValue(name, text);
    return 0;
}

// The pointer leads into g_strParam and holds only until the next SoundEffect_SetStrParam.
const char* SoundEffect_GetStrParam() { return g_strParam.c_str(); }

void SoundEffect_SetStrParam(const char* text) {
    g_strParam = std::string_view(text ? text : "").substr(0, kSeStrParamMax);
}

// Taking the array by reference fixes its length at compile time: an array of any other size is
// not accepted.
void SoundEffect_SetScriptParams(const int32_t (&params)[kSeScriptParamCount]) {
    std::copy(std::begin(params), std::end(params), g_params);
}

// Also bound to scripts as GetParam. A 0 can mean a stored 0 as well as an index out of range.
int32_t SoundEffect_GetScriptParam(int32_t i) { return IsParam(i) ? g_params[i] : 0; }
