/*
 * Keeps the cells of an on-screen menu and steps a cursor between them by their positions, not by
 * their order in the list. Create has to come first: the capacity starts at 0, and Add refuses
 * cells until it is raised. Move scans the list once, measures the cells through Distance, and
 * changes the cursor only when it finds a target.
 */
#include "flow/menu_item_list.h"

#include <cstddef>

namespace {
// How far `to` lies from `from` in the direction (negative: behind it);
// false when the two do not share the direction's column or row.
bool Distance(const MenuItem& from, const MenuItem& to, int32_t direction, int32_t* distance) {
    switch (direction) {
    case kMenuMoveUp: *distance = from.y - to.y; return from.x == to.x;
    case kMenuMoveDown: *distance = to.y - from.y; return from.x == to.x;
    case kMenuMoveLeft: *distance = from.x - to.x; return from.y == to.y;
    case kMenuMoveRight: *distance = to.x - from.x; return from.y == to.y;
    default: return false;
    }
}
}  // namespace

void MenuItemList::Create(int32_t count) {
    capacity = count > 0 ? count : 0;
    items.clear();
    items.reserve(size_t(capacity));
    selected = previous = 0;
}

void MenuItemList::Reset() {
    items.clear();
    selected = previous = 0;
}

int32_t MenuItemList::Add(int32_t x, int32_t y, int32_t active, int32_t value) {
    if (int32_t(items.size()) >= capacity) return -1;
    items.push_back(MenuItem{x, y, active, value});
    return int32_t(items.size()) - 1;
}

bool MenuItemList::Move(int32_t direction) {
    // An empty list still has its cursor on 0, so this test keeps the indexing below in range.
    if (selected < 0 || selected >= int32_t(items.size())) return false;
    const MenuItem& from = items[size_t(selected)];
    int32_t nearest = -1, nearestDistance = 0;
    int32_t farthest = -1, farthestDistance = 0;
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
        int32_t distance = 0;
        if (i == selected || !items[size_t(i)].active || !Distance(from, items[size_t(i)], direction, &distance))
            continue;
        // Down from y 220 with cells at 40, 100 and 160 gives -180, -120 and -60: nothing lies
        // ahead, so the cursor wraps to 40. On equal distances the earlier cell wins.
        if (distance > 0 && (nearest < 0 || distance < nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        } else if (distance < 0 && (farthest < 0 || distance < farthestDistance)) {
            farthest = i;
            farthestDistance = distance;
        }
    }
    const int32_t next = nearest >= 0 ? nearest : farthest;
    if (next < 0) return false;
    previous = selected;
    selected = next;
    return true;
}
