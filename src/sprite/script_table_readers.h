// Readers that take values out of script tables and arrays for data-table
// code (stage lists, script natives), and the query that tells the battle
// which kind of pause holds it.
#pragma once
#include <cstdint>
#include <string>

#include "sqbind/object.h"

// The slot's value as text (as the script language's tostring makes it), or
// fallback when the slot is absent or null.
std::string Sq_GetSlotString(const sqbind::Object& table, const char* name, const char* fallback);
// The slot's number as a float (integers converted), or fallback when the
// slot is absent, null or holds no number.
float Sq_GetSlotFloat(const sqbind::Object& table, const char* name, float fallback);
// Walks every element of the array in order and stores element i as a float
// into out[i] while i is below maxCount (below the array's length when
// maxCount is 0); an element that is no number leaves out[i] as it was.
// Answers the number of elements walked (0 for an empty array or no array).
int32_t Sq_ReadFloatArray(const sqbind::Object& array, int32_t maxCount, float* out);
// The value at the stack index as text, converted as the script language
// converts it.
std::string Sq_ToString(HSQUIRRELVM vm, SQInteger index);

// What holds the battle still, asked of the battle's pause owner: the online
// session's hold, the replay player's seek and a pause, training or lesson
// menu; an unset query answers false.
struct BtlPauseQueries {
    bool (*networkHold)() = nullptr;
    bool (*replaySeek)() = nullptr;
    bool (*menuPause)() = nullptr;
};
void BtlPause_SetQueries(const BtlPauseQueries& queries);
const BtlPauseQueries& BtlPause_Queries();

enum BtlPauseKind : int32_t {
    kBtlPauseNone = 0,
    kBtlPauseReplaySeek = 1,
    kBtlPauseNetworkHold = 10,
    kBtlPauseMenu = 100,
};
// The network hold first, then the replay seek, then a menu pause; 0 while
// the battle runs.
int32_t BtlPause_GetKind();
