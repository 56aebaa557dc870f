/*
 * Checks the script timer against a fake clock that counts nanoseconds and moves only when a test
 * adds to g_now, so the expected times are exact.
 */
#include <gtest/gtest.h>

#include "move_table_natives_fixture.h"
#include "platform/os/clock.h"

namespace {

int64_t g_now = 0;

class ProcTimerTest : public MoveTableNativesTest {
protected:
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        g_now = 1000;
        Os_SetClockSource([] { return g_now; });
    }
    void TearDown() override {
        Os_SetClockSource(nullptr);
        MoveTableNativesTest::TearDown();
    }
    // The root slot `result` (a float) in milliseconds, rounded.
    int32_t Millis(const std::string& script) {
        // tointeger cuts off the fraction, so adding 0.5 first rounds a float just under 7 up to
        // 7.
        return Run(script + " result <- (result * 1000 + 0.5).tointeger();");
    }
};

TEST_F(ProcTimerTest, TimersRunFromCreationAndStopOnce) {
    Run("t <- ::BMvDeb.ProcTimer();");
    g_now += 5000000;  // 5 ms
    EXPECT_EQ(Millis("result <- ::t.GetTime();"), 0);  // no frequency before a stop
    EXPECT_EQ(Millis("result <- ::t.GetNowTime();"), 5);
    g_now += 2000000;
    Run("::t.End();");
    g_now += 9000000;
    // The second End comes 9 ms later but must not move the stop time, so the total stays 5 + 2 =
    // 7 ms.
    Run("::t.End(); ::t.PrintTime_Int(); ::t.EndPrint_Off(); ::t.SetName(null);");
    EXPECT_EQ(Millis("result <- ::t.GetTime();"), 7);
    EXPECT_EQ(Millis("result <- ::t.GetNowTime();"), 7);
    Run("::t.ReStart();");
    g_now += 3000000;
    EXPECT_EQ(Millis("result <- ::t.GetNowTime();"), 3);
    Run("u <- clone ::t;");
    EXPECT_EQ(Millis("result <- ::u.GetNowTime();"), 3);
}

}  // namespace
