// The online character select from the menus' side: its exit opens
// character select for the first player alone on the fighter of the
// player's online record, and a pick brought back becomes the player's
// online choice, keeping the choice's other words, with the record marked
// to go up with the top menu's next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "chara/state/battle_flow_state.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "online/flow/exit_request.h"
#include "online/flow/top_machine.h"
#include "online/rooms/root_menu_process.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"

namespace {

class OnlineSelect : public ::testing::Test {
protected:
    void SetUp() override {
        kept_ = g_NetOnlineLocal.selection;
        g_NetOnlineLocal.selection.ResetAll();
        g_NetRootMenuUploadPending = false;
    }
    void TearDown() override {
        g_NetOnlineLocal.selection = kept_;
        g_NetRootMenuUploadPending = false;
        g_CharaSelOnlinePick = CharaSelOnlinePick();
    }

private:
    NetMatchEntry kept_;
};

TEST_F(OnlineSelect, ItsExitOpensCharacterSelectForTheFirstPlayerOnTheirOnlineFighter) {
    NetMatchEntry_SetLocal(g_NetOnlineLocal, 3, 2, 0, -1, 0, 0, 0);
    // What a CPU-against-CPU select left in the slots.
    for (BtlSelectSlot& slot : g_BtlSelectSlots) slot.control = 1;
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    NetMenuExitRequest request;
    NetMenuExit_SetSelect(request, false);
    EXPECT_EQ(NetMenu_ApplyExitRequest(request), 0) << "opened from the top menu";
    EXPECT_EQ(g_SceneState.scene, kSceneCharaSelect);
    EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindSingle);
    EXPECT_EQ(g_BtlModeInfo.humanSide, 0);
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 3);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 2);
    EXPECT_EQ(g_BtlSelectSlots[0].control, 0) << "the first player chooses";
    EXPECT_TRUE(g_CharaSelOnlinePick.active);
    EXPECT_EQ(g_CharaSelOnlinePick.afterScene, kSceneOnlineMenu);
    EXPECT_FALSE(g_CharaSelOnlinePick.done);

    // A player without a choice yet starts on no fighter.
    g_NetOnlineLocal.selection.ResetAll();
    NetMenu_ApplyExitRequest(request);
    EXPECT_EQ(g_BtlSelectSlots[0].chara, kCharaNone);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 0);
}

TEST_F(OnlineSelect, APickBecomesTheOnlineChoiceKeepingItsOtherWords) {
    // A first choice: set, on stage 0.
    NetMenuTop_TakeOnlinePick(2, 1);
    const NetMatchEntry& own = g_NetOnlineLocal.selection;
    EXPECT_TRUE(own.set);
    EXPECT_EQ(own.character, 2);
    EXPECT_EQ(own.colour, 1);
    EXPECT_EQ(own.stage, 0);
    EXPECT_TRUE(g_NetRootMenuUploadPending) << "the changed record goes up";

    // A custom colour brings its words; the stage and the choice's other
    // words stay; a plain colour after it drops the custom words.
    NetMatchEntry_SetLocal(g_NetOnlineLocal, 2, 1, 5, 7, 1, 3, 2);
    NetMenuTop_TakeOnlinePick(4, kNetFirstCustomColour);
    NetMatchEntry expected;
    NetMatchEntry_SetCustomWords(expected, 4, kNetFirstCustomColour);
    EXPECT_EQ(own.character, 4);
    EXPECT_EQ(own.colour, kNetFirstCustomColour);
    EXPECT_TRUE(std::equal(std::begin(own.customWords), std::end(own.customWords), std::begin(expected.customWords)));
    EXPECT_EQ(own.stage, 5);
    EXPECT_EQ(own.wordB, 7);
    EXPECT_EQ(own.flagC, 1);
    EXPECT_EQ(own.packedWord, 3 + 2 * 16);
    NetMenuTop_TakeOnlinePick(4, 0);
    EXPECT_TRUE(std::all_of(std::begin(own.customWords), std::end(own.customWords), [](int32_t w) { return w == -1; }));
    EXPECT_EQ(own.stage, 5);
}

}  // namespace
