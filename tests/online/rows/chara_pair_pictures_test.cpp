// The local player's match selection as the fighter panel beside the online
// menus reads it: what names a fighter, and the colour words it carries.
#include <gtest/gtest.h>

#include "net/net_online_data.h"
#include "online/rows/chara_pair_pictures.h"

namespace {

// A fighter is shown when the entry is set and its fighter is not -1. The second and third cases
// each break one of these conditions, so neither can stand in for the other.
TEST(CharaPanelSelection, OnlyASelectionThatNamesAFighterShowsOne) {
    struct Case {
        const char* what;
        uint8_t set;
        int32_t fighter;
        int32_t colour;
        bool shown;
    };
    const Case cases[] = {
        {"a new player's", 0, -1, -1, false},
        {"set without a fighter", 1, -1, 0, false},
        {"a fighter never set", 0, 2, 0, false},
        {"a preset colour", 1, 2, 5, true},
        {"a custom colour", 1, 0, kNetFirstCustomColour + 1, true},
    };
    for (const Case& c : cases) {
        NetMatchEntry entry;
        entry.set = c.set;
        entry.character = c.fighter;
        entry.colour = c.colour;
        // The custom words are filled in every case, so the preset colour 5 is expected to carry
        // 10, 11 and so on just as a custom colour does.
        for (int32_t n = 0; n < kNetCustomColourWords; ++n) entry.customWords[n] = 10 + n;
        NetCharaSelection out;
        out.selection = 99;
        EXPECT_EQ(NetCharaPanel_SelectionOf(entry, out), c.shown) << c.what;
        if (!c.shown) continue;
        EXPECT_EQ(out.selection, c.fighter) << c.what;
        EXPECT_EQ(out.second, c.colour) << c.what;
        for (int32_t n = 0; n < kNetCustomColourWords; ++n) EXPECT_EQ(out.values[size_t(n)], 10 + n) << c.what;
    }
}

TEST(CharaPanelSelection, TheSourceReadsTheLocalRecordAndAClearedOneShowsFighterZero) {
    // The record is a global and this test has no fixture, so the copy taken here is put back on
    // the last line for the tests that follow.
    const NetMatchEntry kept = g_NetOnlineLocal.selection;
    NetCharaSelection out;
    g_NetOnlineLocal.selection.ResetAll();
    EXPECT_FALSE(NetCharaPanel_LocalSelection(out));
    NetMatchEntry_SetLocal(g_NetOnlineLocal, 1, 3, 0, -1, 0, 0, 0);
    ASSERT_TRUE(NetCharaPanel_LocalSelection(out));
    EXPECT_EQ(out.selection, 1);
    EXPECT_EQ(out.second, 3);
    // Clearing is not the same as ResetAll: after ResetAll the source reports no selection, while
    // a cleared record still counts as set, with zeros in it.
    NetMatchEntry_ClearLocal(g_NetOnlineLocal);
    ASSERT_TRUE(NetCharaPanel_LocalSelection(out)) << "a cleared record names fighter 0 in colour 0";
    EXPECT_EQ(out.selection, 0);
    EXPECT_EQ(out.second, 0);
    g_NetOnlineLocal.selection = kept;
}

// A selection of no fighter lets go of what the pictures held.
TEST(CharaPanelPictures, NoFighterLeavesThePairEmpty) {
    NetCharaPanelPictures pictures;
    NetCharaSelection none;
    pictures.Load(none);
    EXPECT_EQ(pictures.Pair().Kind(), -1);
    NetCharaSelection some;
    // The avatar's kind is the fighter number itself, so it goes to 4 and then back to -1 when the
    // empty selection is loaded over it.
    some.selection = 4;
    pictures.Load(some);
    EXPECT_EQ(pictures.Pair().Kind(), 4) << "no avatar loaded: the slot stays empty, the kind is kept";
    pictures.Load(none);
    EXPECT_EQ(pictures.Pair().Kind(), -1);
}

}  // namespace
