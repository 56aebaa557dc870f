// Extra string keys: texts that lesson files, talks and scripts name by key.
// "./System/stringfile.csv" lists the key files (first cell of each row);
// each key file holds rows of key and text. The list is filled at start-up
// and again by the language reload.
//
// A text that begins with "/" names a key: the rest is looked up, and a key
// the list lacks (or holds with an empty text) shows "*".
#pragma once
#include <cstdint>

#include "squirrel/squirrel.h"

class CExStringKeyList;

constexpr const char* kExStringListPath = "./System/stringfile.csv";

CExStringKeyList& ExStringKeys_List();
// Clears the list and adds every row of every listed key file in order; a
// key met again (in the same file or a later one) takes the later text.
void ExStringKeys_Load();
// The reference rule above; a null text gives "".
const char* ExStringKeys_Resolve(const char* text);
// The text of a key, "*" when the list has none.
const char* ExStringKeys_TextOrStar(const char* key);

// Registers the native "GetExStringText" (one text argument: the key, taken
// as it stands) in the table "sqfunc" of vm's root table, creating the table
// when there is none.
void Tutorial_RegisterScriptFuncs(HSQUIRRELVM vm);
