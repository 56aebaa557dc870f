// The draw order of the battle objects: every object that takes part in a
// pass over the update list gets a number in its drawOrder field, 0 for the
// one drawn first. Lower draw priorities come first (priorities clamp to
// 0-1999); within one priority the object listed later comes first.
#pragma once
#include <cstdint>

class CHARA_DATA;

constexpr int32_t kDrawPriorityBuckets = 2000;

// Numbers the objects of the list, in list order as given.
void BtlDrawOrder_AssignList(CHARA_DATA* const* objects, int32_t count);
// Numbers the live objects of the update list.
void BtlDrawOrder_Assign();
