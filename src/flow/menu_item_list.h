// The cells of a menu laid out on the screen and the cursor over them. The
// cursor moves between active cells that share its column (up, down) or its
// row (left, right): to the nearest one in the pressed direction, and past
// the last one it wraps to the farthest one on the other side. With no other
// active cell in that column or row it stays.
#pragma once
#include <cstdint>
#include <vector>

enum MenuMove : int32_t {
    kMenuMoveUp = 1,
    kMenuMoveDown = 2,
    kMenuMoveLeft = 3,
    kMenuMoveRight = 4,
};

struct MenuItem {
    int32_t x = 0, y = 0;
    int32_t active = 0;
    int32_t value = 0;
};

class MenuItemList {
public:
    // Room for `count` cells, none added yet, the cursor on cell 0.
    void Create(int32_t count);
    // No cells, the cursor on cell 0; the room stays.
    void Reset();
    // The cell's index, or -1 when the list is full.
    int32_t Add(int32_t x, int32_t y, int32_t active, int32_t value);
    // One move (1 up, 2 down, 3 left, 4 right): true when the cursor went to
    // another cell, which leaves the old one as `previous`.
    bool Move(int32_t direction);

    std::vector<MenuItem> items;
    int32_t capacity = 0;
    int32_t selected = 0;
    int32_t previous = 0;
};
