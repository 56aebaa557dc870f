/*
 * Builds a key-to-text list from CSV files and answers lookups from C++ and from Squirrel scripts.
 * ExStringKeys_Load fills the one shared list; ExStringKeys_Resolve and the script native both go
 * through ExStringKeys_TextOrStar, so a missing text shows the same way in each.
 */
#include "tutorial/ex_string_keys.h"

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "files/string_list.h"

namespace {
constexpr const char* kMissingKeyText = "*";

// Adds the key file's rows; a file that cannot be read adds nothing.
void AddKeyFile(CExStringKeyList& list, const char* path) {
    FileText file;
    if (!file.Load(path)) return;
    CsvCellTable rows(file.Data(), file.Size());
    for (uint32_t row = 0; row < rows.RowCount(); ++row) {
        const char* key = rows.GetCell(0, row);
        if (!key) continue;
        const char* text = rows.GetCell(1, row);
        // A row without a second cell still takes over its key, with an empty text that lookups
        // show as "*".
        list.Add(key, text ? text : "");
    }
}

SQInteger GetExStringText(HSQUIRRELVM vm) {
    const SQChar* key = nullptr;
    if (SQ_FAILED(sq_getstring(vm, 2, &key))) return sq_throwerror(vm, "GetExStringText: a text key is needed");
    sq_pushstring(vm, ExStringKeys_TextOrStar(key), -1);
    return 1;
}
}  // namespace

CExStringKeyList& ExStringKeys_List() {
    static CExStringKeyList list;
    return list;
}

void ExStringKeys_Load() {
    CExStringKeyList& list = ExStringKeys_List();
    list.Clear();
    FileText file;
    // The list is already cleared here, so an unreadable list file leaves it empty.
    if (!file.Load(kExStringListPath)) return;
    CsvCellTable rows(file.Data(), file.Size());
    for (uint32_t row = 0; row < rows.RowCount(); ++row) {
        if (const char* path = rows.GetCell(0, row)) AddKeyFile(list, path);
    }
}

const char* ExStringKeys_TextOrStar(const char* key) {
    const char* text = ExStringKeys_List().Find(key);
    return *text ? text : kMissingKeyText;
}

const char* ExStringKeys_Resolve(const char* text) {
    if (!text) return "";
    return text[0] == '/' ? ExStringKeys_TextOrStar(text + 1) : text;
}

void Tutorial_RegisterScriptFuncs(HSQUIRRELVM vm) {
    if (!vm) return;
    const SQInteger top = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, "sqfunc", -1);
    if (SQ_FAILED(sq_rawget(vm, -2)) || sq_gettype(vm, -1) != OT_TABLE) {
        // Drops a value that is not a table, leaving the root table on top; sq_newslot pops the
        // new table with its key, hence the second fetch.
        sq_settop(vm, top + 1);
        sq_pushstring(vm, "sqfunc", -1);
        sq_newtable(vm);
        sq_newslot(vm, -3, SQFalse);
        sq_pushstring(vm, "sqfunc", -1);
        sq_rawget(vm, -2);
    }
    sq_pushstring(vm, "GetExStringText", -1);
    sq_newclosure(vm, GetExStringText, 0);
    // Exactly two parameters: the call's "this" of any type, then a string, which is why the
    // native reads its key at stack index 2.
    sq_setparamscheck(vm, 2, ".s");
    sq_setnativeclosurename(vm, -1, "GetExStringText");
    sq_newslot(vm, -3, SQFalse);
    sq_settop(vm, top);
}
