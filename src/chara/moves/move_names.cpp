/*
 * Collects a fighter's move names into a caller's vector and searches such a list by exact,
 * case-sensitive match.
 */
#include "chara/moves/move_names.h"

#include <algorithm>
#include <cstring>

#include "chara/objects/battle_object.h"

void Player_GetMoveNames(const CHARA_DATA& object, std::vector<std::string>& out) {
    out.clear();
    out.push_back(object.move.mvName);
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner) return;
    const int32_t picks = std::clamp(owner->movePickCount, 0, int32_t(std::size(owner->movePicks)));
    // strnlen stops at the end of the fixed-size array, so a pick that fills it without a
    // terminator is still read within bounds.
    for (int32_t i = 0; i < picks; ++i)
        out.emplace_back(owner->movePicks[i], strnlen(owner->movePicks[i], sizeof owner->movePicks[i]));
}

int32_t NameList_Find(const std::vector<std::string>* list, const char* name) {
    if (!list || !name || !*name) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if (!(*list)[i].empty() && (*list)[i] == name) return int32_t(i);
    return -1;
}
