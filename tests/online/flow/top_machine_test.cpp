// The top machine's failures end the online mode: a loader in use or an
// entry it does not know put it into its failed state, which it keeps; the
// error exit's rows by code.
#include <gtest/gtest.h>

#include "online/flow/boot_loader.h"
#include "online/flow/top_machine.h"

namespace {

class TopMachineTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_NetMenuBoot.state = kNetBootIdle;
        g_NetMenuTop = NetMenuTop{};
    }
};

TEST_F(TopMachineTest, ABeginTheMachineCannotServeFailsAndKeepsFailing) {
    struct Case {
        const char* name;
        int32_t loaderState;
        int32_t topState;
        int32_t entryKind;
    };
    const Case cases[] = {
        {"the loader is in use", kNetBootRunning, kNetTopStopped, kNetTopEntryFresh},
        {"the machine is not stopped", kNetBootIdle, kNetTopSigningIn, kNetTopEntryFresh},
        {"an entry kind above 12", kNetBootIdle, kNetTopStopped, 13},
    };
    for (const Case& c : cases) {
        g_NetMenuBoot.state = c.loaderState;
        g_NetMenuTop.state = c.topState;
        EXPECT_FALSE(NetMenuTop_Begin(c.entryKind, 0)) << c.name;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopFailed) << c.name;
        for (int32_t frame = 0; frame < 3; ++frame) EXPECT_EQ(NetMenuTop_Update(), -1) << c.name;
        EXPECT_EQ(g_NetMenuBoot.state.load(), c.loaderState) << c.name << ": a loader in use is left alone";
        g_NetMenuBoot.state = kNetBootIdle;
        g_NetMenuTop = NetMenuTop{};
    }
}

TEST_F(TopMachineTest, AnUnknownStateFails) {
    g_NetMenuTop.state = 7;
    EXPECT_EQ(NetMenuTop_Update(), -1);
    EXPECT_EQ(g_NetMenuTop.state, kNetTopFailed);
}

TEST_F(TopMachineTest, TheErrorExitShowsTheRowOfItsCode) {
    EXPECT_EQ(NetMenuTop_ErrorRow(2), kNetRowNetworkGone);
    EXPECT_EQ(NetMenuTop_ErrorRow(1), kNetRowStatusLost);
    EXPECT_EQ(NetMenuTop_ErrorRow(0), kNetRowDisconnected);
    EXPECT_EQ(NetMenuTop_ErrorRow(5), kNetRowNetworkGone);
}

}  // namespace
