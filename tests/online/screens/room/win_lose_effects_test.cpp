// The win and lose launchers over effect sets built on an empty pattern
// (the animations exist, their frames draw nothing): a launcher opened
// without its set stays idle, one opened with it runs its 80 frames and then
// reports its end, and a second kind opened on the same launcher clears the
// first.
#include <gtest/gtest.h>

#include "online/screens/room/win_lose_effects.h"
#include "sprite/pani_anime.h"

namespace {

struct EffectSets {
    CPaniData pattern;
    EffectSets() {
        NetEffects_BuildWin(&pattern);
        NetEffects_BuildLose(&pattern);
    }
    ~EffectSets() {
        NetEffects_ReleaseWin();
        NetEffects_ReleaseLose();
    }
};

TEST(WinLoseEffects, WithoutItsSetOrWithAnotherKindALauncherStaysIdle) {
    NetPopupMain launcher;
    launcher.Open(kPopupWin, 0, 912);
    EXPECT_FALSE(launcher.Update()) << "no set built";
    EXPECT_EQ(launcher.win.state, kPopupIdle);
    EffectSets sets;
    for (const int32_t kind : {0, 3, -1}) {
        launcher.Open(kind, 1, 1012);
        EXPECT_FALSE(launcher.Update()) << kind;
        EXPECT_EQ(launcher.win.state + launcher.lose.state, kPopupIdle) << kind;
    }
}

TEST(WinLoseEffects, AnOpenedEffectRunsEightyFramesThenEnds) {
    EffectSets sets;
    NetPopupMain launcher;
    launcher.Open(kPopupWin, 0, 912);
    EXPECT_EQ(launcher.win.state, kPopupRunning);
    EXPECT_EQ(launcher.win.x, 912);
    EXPECT_EQ(launcher.win.y, kPopupY);
    EXPECT_EQ(launcher.win.layer, kPopupLayer);
    int32_t running = 0;
    while (launcher.Update() && running < 200) ++running;
    EXPECT_EQ(running, kPopupFrames);
    EXPECT_EQ(launcher.win.state, kPopupEnded);
    EXPECT_FALSE(launcher.Update());
    // Restarted, it runs its frames again.
    launcher.Restart();
    EXPECT_TRUE(launcher.Update());
    EXPECT_EQ(launcher.win.state, kPopupRunning);

    // The lose effect on the same launcher clears the win part.
    launcher.Open(kPopupLose, 1, 1012);
    EXPECT_EQ(launcher.win.state, kPopupIdle);
    EXPECT_EQ(launcher.win.x, 0);
    EXPECT_EQ(launcher.lose.state, kPopupRunning);
    EXPECT_EQ(launcher.lose.side, 1);
}

}  // namespace
