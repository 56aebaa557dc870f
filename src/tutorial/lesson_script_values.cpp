/*
 * Reads values out of Squirrel objects so that a wrong shape gives a default instead of a failure.
 * The table readers test the type before asking for a slot, and the array reader goes through the
 * size, which is 0 for anything but an array. Code that works on the VM stack directly leaves it
 * at the height it found.
 */
#include "tutorial/lesson_script_values.h"

sqbind::Object LessonScript_RootSlot(HSQUIRRELVM vm, const char* name) {
    if (!vm) return {};
    sq_pushroottable(vm);
    const sqbind::Object root(vm, -1);
    sq_poptop(vm);
    return root.GetSlot(name);
}

bool LessonScript_IsArray(const sqbind::Object& value) { return value.GetType() == OT_ARRAY; }
bool LessonScript_IsTable(const sqbind::Object& value) { return value.GetType() == OT_TABLE; }

int32_t LessonScript_Size(const sqbind::Object& array) {
    if (!LessonScript_IsArray(array)) return 0;
    HSQUIRRELVM vm = array.GetVM();
    array.Push();
    const SQInteger size = sq_getsize(vm, -1);
    sq_poptop(vm);
    return int32_t(size);
}

sqbind::Object LessonScript_At(const sqbind::Object& array, int32_t index) {
    if (index < 0 || index >= LessonScript_Size(array)) return {};
    HSQUIRRELVM vm = array.GetVM();
    array.Push();
    sq_pushinteger(vm, index);
    sqbind::Object element;
    // sq_rawget takes the index off the stack either way but pushes a value only on success, so
    // the inner pop belongs to that case; the pop after it removes the array.
    if (SQ_SUCCEEDED(sq_rawget(vm, -2))) {
        element = sqbind::Object(vm, -1);
        sq_poptop(vm);
    }
    sq_poptop(vm);
    return element;
}

int32_t LessonScript_Int(const sqbind::Object& table, const char* key, int32_t fallback) {
    if (!LessonScript_IsTable(table)) return fallback;
    return int32_t(table.GetSlot(key).IntOr(fallback));
}

std::string LessonScript_Text(const sqbind::Object& table, const char* key) {
    if (!LessonScript_IsTable(table)) return {};
    const sqbind::Object value = table.GetSlot(key);
    return value.GetType() == OT_STRING ? std::string(value.ToString()) : std::string();
}

bool LessonScript_Has(const sqbind::Object& table, const char* key) {
    return LessonScript_IsTable(table) && !table.GetSlot(key).IsNull();
}
