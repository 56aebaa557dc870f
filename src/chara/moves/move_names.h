// The move names shown for a fighter: its current move and the moves its
// command check ran at once this frame; and a lookup in such a list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CHARA_DATA;

// The object's current move name (empty when none), then its owner's move
// picks of the frame in order.
void Player_GetMoveNames(const CHARA_DATA& object, std::vector<std::string>& out);
// The index of the first non-empty entry equal to `name`; -1 for a null or
// empty name, a missing or empty list, or no match.
int32_t NameList_Find(const std::vector<std::string>* list, const char* name);
