// The search results' setting help box: it runs with the list, opening,
// shown and closing with it, but invisibly (the rooms are described in the
// info window), so it never loads or draws its box and never changes the
// header's search band.
#include "../../screens/online_screens_fixture.h"

#include "online/res/search_results/search_result_visual.h"
#include "online/ui/net_header_anim.h"

namespace {

class SearchResultHelpTest : public OnlineScreensTest {
protected:
    void TearDown() override {
        visual.Reset();
        NetHeaderAnim::Instance().state = 0;
        OnlineScreensTest::TearDown();
    }
    NetRoomSearchResultVisual visual;
    NetRoomInfoRecord room;
};

TEST_F(SearchResultHelpTest, TheHelpBoxRunsWithTheListInvisiblyAndKeepsTheSearchBand) {
    constexpr int32_t kSearchBandShown = 14;
    NetHeaderAnim::Instance().state = kSearchBandShown;
    visual.Open(0);
    EXPECT_EQ(visual.help.state, kNetMenuHelpOpening);
    EXPECT_FALSE(visual.help.visible);
    EXPECT_TRUE(visual.help.keepBackground);
    EXPECT_FALSE(visual.help.box.built) << "an invisible box loads nothing";
    EXPECT_EQ(NetHeaderAnim::Instance().state, kSearchBandShown) << "the search band stays";

    visual.StartIntro();
    visual.Update(room);
    EXPECT_EQ(visual.help.state, kNetMenuHelpShown);
    visual.Close();
    visual.Update(room);
    visual.Update(room);
    EXPECT_EQ(visual.help.state, kNetMenuHelpClosed) << "closed with the list";
    visual.help.Draw();
    EXPECT_TRUE(TakeLayer(kNetSettingHelp.layer + 1).empty());
    EXPECT_TRUE(TakeLayer(kNetSettingHelp.layer + 2).empty());

    visual.Open(1);
    visual.Leave();
    visual.Update(room);
    visual.Update(room);
    visual.Update(room);
    EXPECT_EQ(visual.help.state, kNetMenuHelpClosed) << "closed when the list is left";
}

}  // namespace
