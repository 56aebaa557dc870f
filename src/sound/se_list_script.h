// Sound-effect list scripts: small scripts that leave a table "SeList_Table"
// in their root table, naming the sound files of a list and each element's
// play attributes. The menu list "normal_se" comes from
// "./se/normal_se_list.txt"; the battle loads further lists under their own
// names (each player's list under its player number).
//
//   SeList_Table <- {
//       Volume = 10000,              // list volume, scales every element below 10000
//       TableNum = 1, UseTable = 0,  // stored in the list (TableNum at least 1)
//       Path = ["./se/"],            // folder prefixes, chosen per element by "path"
//       Status = [                   // element n at position n; non-tables leave n empty
//           { file = "sys_cursor", category = 0, prio = 10, volume = 8000 },
//       ],
//   };
//
// Element keys (Path entry + file is the element's path, ".wav" added when
// it loads): file, cs_load_skip (1: no element), type, category, nomute,
// nofade, prio, check, path, volume, volumetype, userparam. "BattlePath"
// names a Path entry that the game uses as it stands, so it is not read.
//
// Each script runs in a fresh private VM that offers the table "SeFunc"
// (GetParam(i), SetParam(i, v) over 32 shared integers) and the string
// global "str_param", so one script can serve several characters. Reading a
// list only records each element's path; CSoundEffect_Manager::ReloadList
// loads the sounds.
#pragma once
#include <cstddef>
#include <cstdint>

class CSquirrel;

constexpr int kSeScriptParamCount = 32;
constexpr size_t kSeStrParamMax = 127;
constexpr const char* kSeListTableName = "SeList_Table";
constexpr const char* kNormalSeListName = "normal_se";
constexpr const char* kNormalSeListPath = "./se/normal_se_list.txt";

// Runs a list script (text of length bytes) in a private VM and makes the
// list listName from it: 1, or 0 when the script does not compile or run, or
// leaves no table "SeList_Table" (no list changes then). A list of that name
// made before is replaced, and the new one is last in the manager's order.
int32_t SoundEffect_RunSeScript(const char* text, int32_t length, const char* listName);
// The same on a VM of the caller's; the script's record and the table are
// gone from it afterwards.
int32_t SeList_LoadTable(CSquirrel* vm, const char* text, int32_t length, const char* listName);
// Reads "./se/normal_se_list.txt" whole as the list "normal_se"; 0 when the
// file cannot be read.
int32_t SoundEffect_LoadNormalSeList();
// The battle's common list: the script parameters seeded (word 0 from the
// battle's random generator, words 1-30 0, word 31 -1), then
// SoundEffect_LoadNormalSeList.
void SeList_LoadCommonList();
// Lets the battle VM load the common list (BtlScript_LoadCommonSeList).
void SeList_InstallServices();

// Sets the root slot name of vm to the string text, exactly as given (never
// pasted into script source). Nothing for a null text or an empty name. 0.
int32_t SoundEffect_SetScriptString(CSquirrel* vm, const char* name, const char* text);
// "str_param": at most 127 characters are kept; null clears it.
const char* SoundEffect_GetStrParam();
void SoundEffect_SetStrParam(const char* text);
void SoundEffect_SetScriptParams(const int32_t (&params)[kSeScriptParamCount]);
// Parameter i as the scripts see it; 0 outside 0-31.
int32_t SoundEffect_GetScriptParam(int32_t i);
