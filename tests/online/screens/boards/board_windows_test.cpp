// The boards' fading windows on the recording device: each window's fade
// frame by frame and its close playing the same fade back, a close asked for
// while opening, windows whose animations are not built, the quick window's
// shown starts and its shared manager, where the bar and the windows draw,
// and the record's builds over its patterns.
#include "online/screens/boards/board_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../ui/net_text_fixture.h"
#include "gfx/image_file.h"
#include "online/res/resource_record.h"
#include "support/queued_pieces.h"

namespace {

// What a window does for the fade table: open it, step it, ask it to close
// and read its fade.
struct FadeWindow {
    const char* what;
    // The number of updates from the first frame to fully open. The way back takes as many, after
    // one more update that turns the fade round.
    int32_t steps;
    std::function<void()> open;
    std::function<void()> update;
    std::function<void()> close;
    // Returns a reference, so the test reads the live fade after every update. The functions
    // capture their window by reference and must not outlive it.
    std::function<const NetBoardFade&()> fade;
};

class BoardWindowsTest : public NetTextTest {
protected:
    // The bar draws from the icon sheet, so a plain white 1024 by 1024 texture is put in its
    // place. The windows' animations are then built without a pattern, which is enough for their
    // names, places and alphas.
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        ImagePixels pixels;
        pixels.width = pixels.height = 1024;
        pixels.argb.assign(size_t(1024) * 1024, kWhite);
        g_NetMenuRes.texIconSheet[0] = DxTex_CreateFromPixels(pixels);
        NetBoardWindows_BuildOnMenuPattern(nullptr);
    }
    void TearDown() override {
        NetBoardWindows_ReleaseMenuPattern();
        NetReplayHeader_Unload();
        // The exchange leaves null in the global before the texture is released, so nothing can
        // reach it through the global afterwards.
        DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
};

// The alphas after each update until the fade stops changing state.
std::vector<int32_t> RunFade(const FadeWindow& w, int32_t untilState) {
    std::vector<int32_t> alphas;
    // The limit of 40 frames ends the loop for a fade that never gets to the state. The caller
    // then sees the wrong number of alphas instead of a test that hangs.
    for (int32_t frame = 0; frame < 40 && w.fade().state != untilState; ++frame) {
        w.update();
        alphas.push_back(w.fade().Alpha());
    }
    return alphas;
}

// All five windows go through the same steps by way of the table: open, ask to close at once, run
// until open, turn, run until closed. They share the fade's states and differ in the number of
// steps, 7 or 3 for the quick one.
TEST_F(BoardWindowsTest, EveryWindowClosesAlongItsOpeningBackwardsAndOnlyOnceOpen) {
    NetFadeBar bar;
    NetPatternWindow index;
    NetSharedPatternWindow rankingSort(NetSortWindowKind::Ranking);
    NetSharedPatternWindow replaySort(NetSortWindowKind::Replay);
    NetQuickFadeWindow quick;
    const FadeWindow windows[] = {
        {"separator bar", 7, [&] { bar.Open(); }, [&] { bar.Update(); }, [&] { bar.RequestClose(); },
         [&]() -> const NetBoardFade& { return bar.fade; }},
        {"ranking index", 7, [&] { index.Open(); }, [&] { index.Update(); }, [&] { index.RequestClose(); },
         [&]() -> const NetBoardFade& { return index.fade; }},
        {"ranking sort", 7, [&] { rankingSort.Open(); }, [&] { rankingSort.Update(); },
         [&] { rankingSort.RequestClose(); }, [&]() -> const NetBoardFade& { return rankingSort.fade; }},
        {"replay sort", 7, [&] { replaySort.Open(); }, [&] { replaySort.Update(); },
         [&] { replaySort.RequestClose(); }, [&]() -> const NetBoardFade& { return replaySort.fade; }},
        {"quick fade", 3, [&] { quick.Open(); }, [&] { quick.Update(); }, [&] { quick.RequestClose(); },
         [&]() -> const NetBoardFade& { return quick.fade; }},
    };
    for (const FadeWindow& w : windows) {
        SCOPED_TRACE(w.what);
        w.open();
        EXPECT_EQ(w.fade().state, kNetBoardFadeOpening);
        EXPECT_EQ(w.fade().Alpha(), 0);
        // Asked to close on the first frame: it opens all the same.
        w.close();
        std::vector<int32_t> opening = RunFade(w, kNetBoardFadeOpen);
        ASSERT_EQ(int32_t(opening.size()), w.steps);
        EXPECT_EQ(opening.back(), 255);
        for (size_t i = 1; i < opening.size(); ++i) EXPECT_GT(opening[i], opening[i - 1]);
        // Open, the request turns the fade back, and it runs back the same
        // way: one frame to turn, then the opening's alphas in reverse.
        w.update();
        EXPECT_EQ(w.fade().state, kNetBoardFadeClosing);
        const std::vector<int32_t> closing = RunFade(w, kNetBoardFadeClosed);
        ASSERT_EQ(closing.size(), opening.size());
        // The alphas are shifted by one to line up with the closing, which starts below 255 and
        // ends at 0. With three steps a, b, 255 the list becomes 0, a, b, and read from its end it
        // gives b, a, 0. A difference of 1 is allowed for rounding.
        opening.pop_back();
        opening.insert(opening.begin(), 0);
        for (size_t i = 0; i < closing.size(); ++i) EXPECT_NEAR(closing[i], opening[opening.size() - 1 - i], 1) << i;
        EXPECT_EQ(closing.back(), 0);
        // Closed it stays closed.
        for (int32_t frame = 0; frame < 5; ++frame) w.update();
        EXPECT_EQ(w.fade().state, kNetBoardFadeClosed);
    }
    // The bar also keeps a visible flag, which has to go out at the end of the fade and not just
    // reach alpha 0.
    EXPECT_FALSE(bar.visible);
}

TEST_F(BoardWindowsTest, AWindowWhoseAnimationIsNotBuiltNeitherStepsNorDraws) {
    // The fixture has built the animations, so they are released first to get the state before
    // loading.
    NetBoardWindows_ReleaseMenuPattern();
    NetPatternWindow index;
    index.Open();
    // The index window looks for its animation when it is opened. Without one it stays idle,
    // whereas the sort and quick windows below do enter the opening state and then stand still in
    // it.
    EXPECT_FALSE(index.loaded);
    EXPECT_FALSE(index.Update());
    EXPECT_EQ(index.fade.state, kNetBoardFadeIdle);

    // The sort windows open, but wait: their owner waiting for state 2
    // keeps waiting.
    for (const NetSortWindowKind kind : {NetSortWindowKind::Ranking, NetSortWindowKind::Replay}) {
        NetSharedPatternWindow sort(kind);
        sort.Open();
        // Twenty updates are far more than the 7 a built window needs, so a fade that moved at all
        // would have left the opening state by the end.
        for (int32_t frame = 0; frame < 20; ++frame) EXPECT_FALSE(sort.Update());
        EXPECT_EQ(sort.fade.state, kNetBoardFadeOpening);
        NetRankingSortWindow_Draw(sort);
        NetReplaySortWindow_Draw(sort);
    }
    NetQuickFadeWindow quick;
    quick.Open();
    EXPECT_FALSE(quick.Update());
    EXPECT_EQ(quick.fade.state, kNetBoardFadeOpening);
    index.Draw();
    NetReplayHeader_Draw();
    // Everything above was asked to draw, the replay header included, which has not been loaded in
    // this test.
    EXPECT_TRUE(QueuedPieces().empty());
}

TEST_F(BoardWindowsTest, TheQuickWindowStartsShownOnlyWhileHiddenAndStepsItsOwnersAnimations) {
    NetQuickFadeWindow quick;
    // Open sets the layer itself, so a value written before it is lost. An owner that wants
    // another layer has to set it after opening.
    quick.layer = 7;
    quick.Open();
    EXPECT_EQ(quick.layer, 101);

    NetQuickFadeWindow shown;
    shown.OpenShown();
    // It starts at full alpha but still in the opening state, so one update is needed before it
    // counts as open.
    EXPECT_EQ(shown.Alpha(), 255);
    EXPECT_EQ(shown.fade.state, kNetBoardFadeOpening);
    shown.Update();
    EXPECT_EQ(shown.fade.state, kNetBoardFadeOpen);

    // Visible (here half way out), OpenShownIfHidden leaves it as it is.
    shown.RequestClose();
    // The first update turns the fade and the second takes the first step down. With three steps
    // that leaves the alpha above 0, so the window still counts as visible.
    shown.Update();
    shown.Update();
    const int32_t alpha = shown.Alpha();
    ASSERT_GT(alpha, 0);
    shown.OpenShownIfHidden();
    EXPECT_EQ(shown.Alpha(), alpha);
    EXPECT_EQ(shown.fade.state, kNetBoardFadeClosing);

    // Closes at once, without the fade. After that the window is hidden, and the same call that
    // did nothing above now opens it at full alpha.
    shown.ForceClosed();
    EXPECT_EQ(shown.Alpha(), 0);
    EXPECT_EQ(shown.fade.state, kNetBoardFadeClosed);
    shown.OpenShownIfHidden();
    EXPECT_EQ(shown.Alpha(), 255);

    // The manager its owners fill steps with it in states 1 to 3 only.
    CPaniData_AnimeManager& d = NetQuickFadeWindow_Manager();
    const int32_t before = d.frameCounter;
    NetQuickFadeWindow idle;
    idle.Update();
    EXPECT_EQ(d.frameCounter, before);
    quick.Update();
    EXPECT_EQ(d.frameCounter, before + 1);
}

// Both shared managers follow the same contract, so one loop checks them. The build in SetUp has
// claimed them already, and releasing the menu pattern gives up the claims along with the loaded
// windows.
TEST_F(BoardWindowsTest, TheLoaderClaimsTheSharedManagersEmpty) {
    const struct {
        bool (*claimed)();
        void (*claim)();
        CPaniData_AnimeManager& (*manager)();
    } managers[] = {{NetQuickFadeWindow_ManagerClaimed, NetQuickFadeWindow_ClaimManager, NetQuickFadeWindow_Manager},
                    {NetBoardAnimSlot_Claimed, NetBoardAnimSlot_Claim, NetBoardAnimSlot_Manager}};
    for (const auto& m : managers) {
        EXPECT_TRUE(m.claimed());
        // An animation is put in on purpose, since a claim on a manager that is already empty
        // would not show that claiming clears it.
        m.manager().AddAnime(nullptr, "left over");
        m.claim();
        EXPECT_TRUE(m.manager().animations.empty());
    }
    NetBoardWindows_ReleaseMenuPattern();
    EXPECT_FALSE(NetQuickFadeWindow_ManagerClaimed());
    EXPECT_FALSE(NetBoardAnimSlot_Claimed());
    EXPECT_FALSE(NetRankingWindow_HasData());
    EXPECT_FALSE(NetSortWindow_Loaded(NetSortWindowKind::Ranking));
    EXPECT_FALSE(NetSortWindow_Loaded(NetSortWindowKind::Replay));
}

TEST_F(BoardWindowsTest, TheBarAndTheWindowsDrawWhereAndWithTheAlphaOfTheirFade) {
    NetFadeBar bar;
    bar.Draw();
    EXPECT_TRUE(QueuedPieces().empty());
    bar.Open();
    // Three of seven steps leave the alpha between its ends, so a draw that ignored the fade would
    // not pass.
    for (int32_t frame = 0; frame < 3; ++frame) bar.Update();
    const uint32_t alpha = uint32_t(bar.fade.Alpha());
    bar.Draw();
    const std::vector<QueuedPiece> pieces = QueuedPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Both pieces take the same strip of the sheet, 256 by 8 at 0, 160. The first is stretched to
    // a width of 832, and the second lies over its left end at its own size.
    EXPECT_EQ(pieces[0].Where(), (QueuedPiece::Place{224, 152, 832, 8, 0, 160, 256, 8}));
    EXPECT_EQ(pieces[1].Where(), (QueuedPiece::Place{224, 152, 256, 8, 0, 160, 256, 8}));
    for (const QueuedPiece& piece : pieces) {
        EXPECT_EQ(piece.layer, 102);
        // The alpha is the top byte over plain white, so the fade is the one thing that changes
        // the colour.
        EXPECT_EQ(piece.colour, alpha << 24 | 0xFFFFFFu);
    }

    // Each window's animation where it stands, with the window's alpha.
    NetPatternWindow index;
    index.Open();
    NetSharedPatternWindow rankingSort(NetSortWindowKind::Ranking);
    NetSharedPatternWindow replaySort(NetSortWindowKind::Replay);
    rankingSort.Open();
    replaySort.Open();
    // Two steps leave the windows partly faded. The draws below have to carry that alpha over into
    // the animations.
    for (int32_t frame = 0; frame < 2; ++frame) {
        index.Update();
        rankingSort.Update();
        replaySort.Update();
    }
    index.Draw();
    NetRankingSortWindow_Draw(rankingSort);
    NetReplaySortWindow_Draw(replaySort);
    struct Placed {
        const CPaniData_Anime* anime;
        int32_t x, y, layer, alpha;
    };
    const Placed placed[] = {
        {index.manager.GetAnime("RankingWin_Index"), 640, 100, 100, index.fade.Alpha()},
        {NetSortWindow_Set(NetSortWindowKind::Ranking).GetAnime("RankingWin_Sort"), 640, 360, 101,
         rankingSort.fade.Alpha()},
        {NetSortWindow_Set(NetSortWindowKind::Replay).GetAnime("ReplayBoardWin_Sort"), 640, 100, 101,
         replaySort.fade.Alpha()},
    };
    // Drawing writes place, layer and colour into the animation, so these can be read back from it
    // after the draw.
    for (const Placed& p : placed) {
        ASSERT_NE(p.anime, nullptr);
        EXPECT_GT(p.alpha, 0);
        EXPECT_EQ(p.anime->offsetX, p.x);
        EXPECT_EQ(p.anime->offsetY, p.y);
        EXPECT_EQ(p.anime->priority, p.layer);
        EXPECT_EQ(p.anime->colour >> 24, uint32_t(p.alpha));
        // One frame and the end tag that holds it.
        ASSERT_EQ(p.anime->tags.size(), 2u);
        EXPECT_EQ(p.anime->tags[1]->kind, kPAniTagEnd);
        // The end tag keeps the picture visible. Without that the window would vanish once its
        // single frame had run out.
        EXPECT_TRUE(p.anime->tags[1]->KeepVisible());
    }

    NetReplayHeader_Load(nullptr);
    NetReplayHeader_Draw();
    EXPECT_EQ(NetReplayHeader_Set().GetAnime("Replay_Header")->priority, 19);
    EXPECT_EQ(NetReplayHeader_Set().GetAnime("Replay_Filter")->priority, 20);

    CPaniData_AnimeManager owner;
    NetPlayerInfoParts parts;
    // Drawing before loading has to do nothing, as there is no animation to place yet.
    parts.Draw(10, 20, 30);
    // The animation goes into the manager the caller passes in, not into one of the parts' own,
    // which is why it is looked up in the owner afterwards.
    parts.Load(&owner, nullptr);
    parts.Draw(10, 20, 30);
    const CPaniData_Anime* info = owner.GetAnime("Parts");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::tuple(info->offsetX, info->offsetY, info->priority, info->visible), std::tuple(10, 20, 30, 1));
    parts.Release();
    EXPECT_FALSE(parts.loaded);
}

// The first two columns move by 40 for each step, from 110 and from 92, and the third by 48 from
// 80. For 7 that makes 110 + 280 = 390, 92 + 280 = 372 and 80 + 336 = 416.
TEST(BoardPositions, RowsAndColumnsOfTheBoards) {
    const struct {
        int32_t n, a, b, c;
    } cases[] = {{0, 110, 92, 80}, {1, 150, 132, 128}, {7, 390, 372, 416}};
    for (const auto& c : cases) {
        EXPECT_EQ(NetBoardPos_A(c.n), c.a);
        EXPECT_EQ(NetBoardPos_B(c.n), c.b);
        EXPECT_EQ(NetBoardPos_C(c.n), c.c);
    }
    EXPECT_EQ(NetBoardPos_Fixed(), 130);
}

}  // namespace
