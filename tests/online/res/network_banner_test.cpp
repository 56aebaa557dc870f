// The network-mode banner over the fixture's battle words ("T<row>_0"): the
// kind its inputs call for (none during an online match, the host's training
// before the guest's before the room's), the word of each kind for each
// activity, where it centres, and which kinds turn their icon.
#include "online/screens/network_banner.h"
#include "online_res_fixture.h"
#include "sprite/pani_anime.h"

namespace {

// In the cases below, mode 2 is the host's training and mode 1 the guest's, connections 2 and 6
// count as connected while 0 and 3 do not, and a non-zero exit means the room is being left.
NetModeBannerInputs Inputs(bool battle, int32_t mode, bool training, int32_t connection, bool room, int32_t exit) {
    NetModeBannerInputs in;
    in.networkBattle = battle;
    in.networkMode = mode;
    in.trainingWait = training;
    in.trainingConnection = connection;
    in.roomFlag = room;
    in.roomExit = exit;
    return in;
}

TEST_F(OnlineResTest, TheBannerShowsTheKindItsInputsCallForWithThatKindsWord) {
    BuildFixture(OnlineResFixtureFiles());
    LoadNow({kNetStepCsvTables});
    const struct {
        const char* name;
        NetModeBannerInputs in;
        int32_t kind;
        const char* text;
    } cases[] = {
        {"nothing", Inputs(false, 0, false, 0, false, 0), -1, nullptr},
        {"an online match shows nothing", Inputs(true, 1, true, 2, true, 0), -1, nullptr},
        {"host training, connected", Inputs(false, 2, true, 2, false, 0), kBannerTrainingHost, "T7_0"},
        {"host training, state 6", Inputs(false, 2, true, 6, true, 0), kBannerTrainingHost, "T7_0"},
        {"host training, not connected", Inputs(false, 2, true, 3, false, 0), kBannerTrainingHost, "T8_0"},
        {"guest training, connected", Inputs(false, 1, true, 6, false, 0), kBannerTrainingGuest, "T3_0"},
        {"guest training, not connected", Inputs(false, 1, true, 0, false, 0), kBannerTrainingGuest, "T4_0"},
        {"a mode but no training wait", Inputs(false, 1, false, 2, false, 0), -1, nullptr},
        {"in a room", Inputs(false, 0, false, 0, true, 0), kBannerRoom, "T5_0"},
        {"leaving the room", Inputs(false, 0, false, 0, true, 1), -1, nullptr},
        {"guest training in a room", Inputs(false, 1, true, 2, true, 0), kBannerTrainingGuest, "T3_0"},
    };
    // The kind and the active flag are worked out separately from the same inputs and together
    // pick the word: a connected host gives T7_0, an unconnected one T8_0. The online match case
    // also has guest training and the room set, which shows that the match comes first.
    for (const auto& c : cases) {
        const int32_t kind = NetModeBanner_KindDue(c.in);
        EXPECT_EQ(kind, c.kind) << c.name;
        if (kind < 0) continue;
        EXPECT_STREQ(NetModeBanner_Text(kind, NetModeBanner_Active(kind, c.in)), c.text) << c.name;
    }
    // A room being left has no banner at all, so the cases never reach the room's inactive word;
    // it is asked for directly.
    EXPECT_STREQ(NetModeBanner_Text(kBannerRoom, false), "T6_0");
    EXPECT_EQ(NetModeBanner_Text(3, true), nullptr) << "a kind past the room's has no word";
    EXPECT_EQ(NetModeBanner_Text(-1, true), nullptr);
    // The icon and the text together, centred; an odd half truncates.
    EXPECT_EQ(NetModeBanner_X(200), 640 - 116);
    EXPECT_EQ(NetModeBanner_X(201), 640 - 116);
    EXPECT_EQ(NetModeBanner_X(0), 624) << "the icon alone";
}

TEST_F(OnlineResTest, OnlyAGuestsOrARoomsBannerTurnsItsIcon) {
    CPaniData pattern;
    // The icons are shared state: the getter returns null until they are built and again after the
    // release, so a caller has to allow for null.
    EXPECT_EQ(NetModeBanner_Icon(true), nullptr);
    NetModeBanner_BuildIcons(&pattern);
    ASSERT_TRUE(NetModeBanner_IconsBuilt());
    ASSERT_NE(NetModeBanner_Icon(true), nullptr);
    ASSERT_NE(NetModeBanner_Icon(false), nullptr);
    EXPECT_EQ(NetModeBanner_Icon(true)->tags.size(), 4u);
    EXPECT_EQ(NetModeBanner_Icon(true)->visible, 1);
    const struct {
        const char* name;
        NetModeBannerInputs in;
        bool turns;
    } cases[] = {
        {"host training", Inputs(false, 2, true, 2, false, 0), false},
        {"guest training", Inputs(false, 1, true, 2, false, 0), true},
        {"in a room", Inputs(false, 0, false, 0, true, 0), true},
        {"an online match", Inputs(true, 0, false, 0, true, 0), false},
    };
    for (const auto& c : cases) {
        // An update can move the time within a tag or go on to the next tag, so the sum takes in
        // both. Each case compares the icon only with its own value just before, so the cases need
        // no reset between them.
        const float before = NetModeBanner_Icon(true)->elapsed + NetModeBanner_Icon(true)->tagIndex;
        NetModeBanner_UpdateIfShown(c.in);
        const float after = NetModeBanner_Icon(true)->elapsed + NetModeBanner_Icon(true)->tagIndex;
        EXPECT_EQ(after != before, c.turns) << c.name;
    }
    NetModeBanner_ReleaseIcons();
    EXPECT_FALSE(NetModeBanner_IconsBuilt());
    EXPECT_EQ(NetModeBanner_Icon(true), nullptr);
}

}  // namespace
