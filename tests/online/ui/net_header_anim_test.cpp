// The online header band: which states let the lists take a decide, a
// band asked for again while it runs, a band asked for before its
// animations exist, the open-hold-close round of a plain and a
// ranking-style band, and the network background's 2880-frame round.
#include "online/ui/net_header_anim.h"

#include <gtest/gtest.h>

#include <set>

#include "online/ui/net_network_bg.h"

namespace {

// Steps until the band reaches a state; the frames it took, or -1.
int32_t StepUntilState(NetHeaderAnim& header, int32_t wanted, int32_t limit = 200) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
        header.Update();
        if (header.state == wanted) return frame;
    }
    return -1;
}

const CPaniData_Anime& Anime(const NetHeaderAnim& header, int32_t setState, size_t index) {
    return *header.Set(setState).animations.at(index);
}

TEST(NetHeaderAnim, IsSettledOnlyWhereNoBandMovesUnderTheLists) {
    const std::set<int32_t> moving = {1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 19, 21, 25, 27};
    NetHeaderAnim header;
    for (int32_t state = 0; state <= 31; ++state) {
        header.state = state;
        EXPECT_EQ(header.IsSettled(), moving.count(state) == 0) << "state " << state;
    }
}

TEST(NetHeaderAnim, ABandAskedForBeforeItsAnimationsExistIsIgnored) {
    NetHeaderAnim header;
    header.Open(NetHeader::CasualMatch);
    EXPECT_EQ(header.state, 0);
    EXPECT_FALSE(header.shown);
    // Nothing steps either: the state cannot move without animations.
    header.Update();
    EXPECT_EQ(header.state, 0);
}

struct Reopen {
    NetHeader header;
    int32_t opening;
};

TEST(NetHeaderAnim, ABandAskedForAgainWhileItRunsIsNotRestarted) {
    for (const Reopen& c : {Reopen{NetHeader::CasualMatch, 4}, Reopen{NetHeader::RankMatch, 7},
                            Reopen{NetHeader::Ranking, 19}}) {
        NetHeaderAnim header;
        header.BuildSets(nullptr);
        header.Open(c.header);
        ASSERT_EQ(header.state, c.opening);
        for (int32_t i = 0; i < 10; ++i) header.Update();
        const int32_t tag = Anime(header, c.opening, 0).tagIndex;
        ASSERT_GT(tag, 0) << "the opening band has moved on";
        header.Open(c.header);
        EXPECT_EQ(Anime(header, c.opening, 0).tagIndex, tag) << "opening " << c.opening;
        // Shown and closing are left alone as well.
        ASSERT_GT(StepUntilState(header, c.opening + 1), 0);
        header.Open(c.header);
        EXPECT_EQ(header.state, c.opening + 1);
        header.RequestClose();
        header.Update();
        ASSERT_EQ(header.state, c.opening + 2);
        header.Open(c.header);
        EXPECT_EQ(header.state, c.opening + 2);
        EXPECT_GT(StepUntilState(header, 0), 0);
        EXPECT_FALSE(header.shown);
    }
}

TEST(NetHeaderAnim, TheCasualBandOpensHoldsAndClosesOnRequest) {
    NetHeaderAnim header;
    header.BuildSets(nullptr);
    header.RequestClose();
    EXPECT_FALSE(header.closeRequest) << "nothing is shown to close";
    header.Open(NetHeader::CasualMatch);
    EXPECT_TRUE(header.shown);
    // Asked to close while still opening: it waits for the shown state.
    header.RequestClose();
    // Three pictures of 8 frames, then the last one stops the opening.
    const int32_t opened = StepUntilState(header, 5);
    EXPECT_GE(opened, 24);
    EXPECT_LE(opened, 26);
    header.Update();
    EXPECT_EQ(header.state, 6);
    EXPECT_FALSE(header.closeRequest);
    EXPECT_GT(StepUntilState(header, 0), 0);
    EXPECT_FALSE(header.shown);
    // Another band replaces the plain band at once.
    header.Open(NetHeader::PlayerMatchSearch);
    EXPECT_TRUE(header.IsPlayerMatchSearch());
}

TEST(NetHeaderAnim, TheRankingBandHoldsAtItsWaitLabelAndIsNotReopenedWhileClosing) {
    NetHeaderAnim header;
    header.BuildSets(nullptr);
    header.Open(NetHeader::Ranking);
    ASSERT_GT(StepUntilState(header, 20), 0);
    const CPaniData_Anime& wait = Anime(header, 20, 0);
    EXPECT_EQ(wait.tagIndex, wait.FindLabel("WAIT_RANKING") + 1) << "the band shows its WAIT picture";
    header.RequestClose();
    header.Update();
    ASSERT_EQ(header.state, 21);
    header.Open(NetHeader::Ranking);
    EXPECT_GT(StepUntilState(header, 0), 0);
    for (int32_t i = 0; i < 30; ++i) header.Update();
    EXPECT_EQ(header.state, 0) << "the band stays closed";
}

TEST(NetHeaderAnim, AStaticHeaderClosesOnTheNextUpdateAfterTheRequest) {
    NetHeaderAnim header;
    header.BuildSets(nullptr);
    header.ShowStatic();
    header.Update();
    EXPECT_EQ(header.state, kNetHeaderStatic);
    header.RequestClose();
    header.Update();
    EXPECT_EQ(header.state, 0);
    EXPECT_FALSE(header.shown);
    EXPECT_FALSE(header.closeRequest);
}

TEST(NetNetworkBg, MainShowsTwelvePicturesOf240FramesAndStartsOverAfter2880) {
    ASSERT_TRUE(NetNetworkBg_Build(nullptr));
    const CPaniData_Anime& main = *NetNetworkBg_Set().animations.at(0);
    NetBgView view;
    auto step = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) NetNetworkBg_Update(view);
    };
    step(235);
    EXPECT_EQ(main.tagIndex, 0);
    step(10);
    EXPECT_EQ(main.tagIndex, 1);
    // Hidden, it neither moves nor is drawn; shown again it goes on.
    view.hidden = 1;
    step(1000);
    EXPECT_EQ(main.tagIndex, 1);
    view.Show();
    step(2880 - 245 - 10);
    EXPECT_EQ(main.tagIndex, 11);
    step(20);
    EXPECT_EQ(main.tagIndex, 0);
    EXPECT_EQ(main.stopped, 0);
    NetNetworkBg_Release();
    EXPECT_FALSE(NetNetworkBg_Active());
}

}  // namespace
