// The training menu's character change in the running game, played through
// the scripted pad: START opens the menu, the character page takes another
// dummy, and once confirmed the battle is built anew through the VS screen
// with that fighter loaded and fighting; the player keeps its character and
// colour, and a dummy of the player's character takes another colour.
#include "training_game.h"

#include <vector>

#include "battle/records/chara_table.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/select_records.h"
#include "sprite/chara_data_set.h"
#include "support/temp_folder.h"

using namespace training_game;

namespace {

constexpr int32_t kCharaPage = 1;

struct SideSeen {
    int32_t chara = -1;
    int32_t color = -1;
    int32_t fighterChara = -1;  // the character the side's fighter stands for
    int32_t dataChara = -1;     // the character whose data the side's set holds
    bool operator==(const SideSeen&) const = default;
};

SideSeen Side(int32_t side) {
    const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
    const CCharaDataSet* set = CharaDataSetTable_Get(side);
    return {g_BtlPlayerRecords[side].chara, g_BtlPlayerRecords[side].color, fighter ? fighter->charaNo : -2,
            set ? set->character : -2};
}

// The menu's character page, the dummy's row moved one character on, the
// change chosen and confirmed; then the new battle's fight.
void ChangeDummy(GameRun& game) {
    OpenMenu(game);
    Press(game, "rb");
    ASSERT_EQ(Menu()->page, kCharaPage);
    Press(game, "down");
    ASSERT_EQ(Menu()->CurrentItem()->id, kTrItemChara2P);
    Press(game, "right");
    while (Menu()->CurrentItem()->id != kTrItemCharaChange) Press(game, "down");
    Press(game, "a");
    ASSERT_EQ(Menu()->inputActive, 0) << "the change asks first";
    Press(game, "a");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneVsScreen; }, kMenuFrames));
    ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
}

}  // namespace

TEST(TrainingCharaChangeGame, TheDummysNewCharacterIsLoadedAndFights) {
    const TempFolder user{"talvorin-training-chara"};
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [](GameRun& game) {
        ReachFight(game);
        ASSERT_EQ(g_BtlModeInfo.side, 0);
        const SideSeen player = Side(0);
        const SideSeen firstDummy = Side(1);
        ASSERT_EQ(firstDummy.fighterChara, firstDummy.chara);
        ASSERT_EQ(firstDummy.dataChara, firstDummy.chara);

        ChangeDummy(game);
        EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindTraining);
        EXPECT_EQ(Side(0), player) << "the player keeps its character and colour";
        const SideSeen dummy = Side(1);
        EXPECT_NE(dummy.chara, firstDummy.chara);
        EXPECT_TRUE(BtlCharaTbl_IsSelectable(dummy.chara));
        EXPECT_EQ(dummy.fighterChara, dummy.chara);
        EXPECT_EQ(dummy.dataChara, dummy.chara) << "the new dummy's data was loaded";
        EXPECT_EQ(g_BtlSelectSlots[1].chara, dummy.chara);
        if (dummy.chara == player.chara) EXPECT_NE(dummy.color, player.color) << "the dummy's colour makes way";
    });
    EXPECT_EQ(status, 0);
}
