// The finish list decides whether a knock-out is a special finish.
#include "battle/records/finish_list.h"

#include <gtest/gtest.h>

namespace {

TEST(FinishList, KoKindOfEachWayOfFinishing) {
    CBtlFinishList list;
    list.entries = {{"normal", 0, 1, 0}, {"throw", 1, 2, 1}};
    CBtlFinishList strikesSpecial;
    strikesSpecial.entries = {{"normal", 0, 3, 0}, {"throw", 0, 2, 0}};
    const CBtlFinishList empty;
    struct Case {
        const char* name;
        const CBtlFinishList& list;
        int32_t way, kind;
    } cases[] = {
        {"strike, plain entry", list, 0, 1},
        {"throw, special entry", list, 1, 2},
        {"strike, category 3", strikesSpecial, 0, 2},
        {"throw listed under another type", strikesSpecial, 1, 1},
        {"no list", empty, 1, 1},
        {"unknown way", list, 7, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CBtlFinishList_KoKind(c.list, c.way), c.kind) << c.name;
}

}  // namespace
