// The draw order: lower priorities first, priorities clamped to 0-1999,
// equal priorities in the reverse of their list order.
#include <gtest/gtest.h>

#include <vector>

#include "battle/camera/draw_order.h"
#include "chara/objects/battle_object.h"

namespace {

// Gives effect objects their priorities, lets BtlDrawOrder_AssignList number them through a list
// of pointers and compares the drawOrder each one ends up with.
TEST(DrawOrder, LowerPrioritiesFirstAndLaterListedFirstWithinOne) {
    // In the third case 5000 clamps to 1999 and -4 to 0, which makes two ties; within each the
    // later object goes first, so the orders are 3, 2, 1, 0.
    struct Case {
        std::vector<int16_t> priorities;
        std::vector<int32_t> orders;
    } cases[] = {
        {{5, 3, 9}, {1, 0, 2}},
        {{7, 7, 7}, {2, 1, 0}},
        {{5000, 1999, -4, 0}, {3, 2, 1, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PL_EFFECT> objects(c.priorities.size());
        std::vector<CHARA_DATA*> list;
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i].drawPrio = c.priorities[i];
            list.push_back(&objects[i]);
        }
        BtlDrawOrder_AssignList(list.data(), int32_t(list.size()));
        std::vector<int32_t> orders;
        for (const PL_EFFECT& object : objects) orders.push_back(object.drawOrder);
        EXPECT_EQ(orders, c.orders);
    }
}

}  // namespace
