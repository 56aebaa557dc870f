/*
 * Checks the helpers that turn script values into native ones, and which pause reason wins when
 * several hold. The table tests run a short script in their own CSquirrel, take a slot of its root
 * table as an sqbind::Object and read it with the Sq_ functions. The pause test needs no script:
 * it installs query functions that outlast the test, so it clears them at the end.
 */
#include "sprite/script_table_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "script/squirrel_host.h"

namespace {

class ScriptTableTest : public ::testing::Test {
protected:
    // The root slot `name` after running the script.
    sqbind::Object Run(const char* script, const char* name) {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(host.LoadScriptBuffer(script, int32_t(std::strlen(script)), "test"), 1);
        return sqbind::RootTable(host.GetVM()).GetSlot(name);
    }

    CSquirrel host;
};

TEST_F(ScriptTableTest, SlotReadersFallBackOnAbsentAndNullSlots) {
    const sqbind::Object t = Run("t <- { n = 3, f = 1.5, s = \"stage\", z = null, b = true };", "t");
    EXPECT_EQ(Sq_GetSlotFloat(t, "n", -1.0f), 3.0f);
    EXPECT_EQ(Sq_GetSlotFloat(t, "f", -1.0f), 1.5f);
    EXPECT_EQ(Sq_GetSlotFloat(t, "missing", -1.0f), -1.0f);
    EXPECT_EQ(Sq_GetSlotFloat(t, "z", -1.0f), -1.0f);
    EXPECT_EQ(Sq_GetSlotFloat(t, "s", -1.0f), -1.0f);

    EXPECT_EQ(Sq_GetSlotString(t, "s", "none"), "stage");
    EXPECT_EQ(Sq_GetSlotString(t, "n", "none"), "3");
    EXPECT_EQ(Sq_GetSlotString(t, "b", "none"), "true");
    EXPECT_EQ(Sq_GetSlotString(t, "z", "none"), "none");
    EXPECT_EQ(Sq_GetSlotString(t, "missing", "none"), "none");
}

TEST_F(ScriptTableTest, FloatArrayFillsUpToTheMaximumAndCountsEveryElement) {
    const sqbind::Object a = Run("a <- [1, 2.5, 3, \"x\", 5];", "a");
    // The -9 marks elements that were not written. A maximum of 2 stores two floats but still
    // returns 5; a maximum of 0 means no limit, so the buffer must hold the whole array. The
    // string leaves its place untouched, and 5 still lands at index 4.
    std::vector<float> out(6, -9.0f);
    EXPECT_EQ(Sq_ReadFloatArray(a, 2, out.data()), 5);
    EXPECT_EQ(out, (std::vector<float>{1.0f, 2.5f, -9.0f, -9.0f, -9.0f, -9.0f}));
    std::fill(out.begin(), out.end(), -9.0f);
    EXPECT_EQ(Sq_ReadFloatArray(a, 0, out.data()), 5);
    EXPECT_EQ(out, (std::vector<float>{1.0f, 2.5f, 3.0f, -9.0f, 5.0f, -9.0f}));

    EXPECT_EQ(Sq_ReadFloatArray(Run("e <- [];", "e"), 4, out.data()), 0);
    EXPECT_EQ(Sq_ReadFloatArray(sqbind::Object(), 4, out.data()), 0);
}

TEST_F(ScriptTableTest, ToStringConvertsAsScriptsDo) {
    HSQUIRRELVM v = host.GetVM();
    sq_pushinteger(v, 42);
    sq_pushfloat(v, 0.5f);
    sq_pushbool(v, SQTrue);
    // The indexes count from the top of the stack, so Sq_ToString must leave nothing behind or -2
    // would name another value.
    EXPECT_EQ(Sq_ToString(v, -3), "42");
    EXPECT_EQ(Sq_ToString(v, -2), "0.5");
    EXPECT_EQ(Sq_ToString(v, -1), "true");
    sq_pop(v, 3);
}

TEST(BtlPause, TheNetworkHoldWinsOverTheReplaySeekAndTheMenuPause) {
    // Static, so the lambdas can read the flags without a capture.
    static bool hold, seek, menu;
    BtlPause_SetQueries({[] { return hold; }, [] { return seek; }, [] { return menu; }});
    const struct {
        bool hold, seek, menu;
        int32_t kind;
    } cases[] = {
        {false, false, false, 0}, {true, true, true, 10}, {false, true, true, 1}, {false, false, true, 100},
    };
    for (const auto& c : cases) {
        hold = c.hold;
        seek = c.seek;
        menu = c.menu;
        EXPECT_EQ(BtlPause_GetKind(), c.kind);
    }
    BtlPause_SetQueries({});
    EXPECT_EQ(BtlPause_GetKind(), 0);
}

}  // namespace
