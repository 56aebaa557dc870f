// Reading the tables a lesson data set's scripts leave behind ("Table" with
// its lists, "Tutorial_SuccesFuncTable"): slots of a table, elements of an
// array, integers and texts with the defaults the lesson files rely on.
#pragma once
#include <cstdint>
#include <string>

#include "sqbind/object.h"

// The root table's slot name (an empty handle when there is none).
sqbind::Object LessonScript_RootSlot(HSQUIRRELVM vm, const char* name);
bool LessonScript_IsArray(const sqbind::Object& value);
bool LessonScript_IsTable(const sqbind::Object& value);
// Element count of an array, 0 for anything else.
int32_t LessonScript_Size(const sqbind::Object& array);
// Element index of an array, an empty handle outside it.
sqbind::Object LessonScript_At(const sqbind::Object& array, int32_t index);
// An integer slot, fallback when the slot is absent or null.
int32_t LessonScript_Int(const sqbind::Object& table, const char* key, int32_t fallback);
// A text slot, "" when absent or not a text.
std::string LessonScript_Text(const sqbind::Object& table, const char* key);
bool LessonScript_Has(const sqbind::Object& table, const char* key);
