// The fighters' talk balloons and the score-attack tally drawn by the
// battle on the headless OpenGL stack, in a battle of the sample fighters
// over the stage: the entrance lines the sample scripts show, following
// their fighters; a win line on its box, drawn also by a pass that leaves
// plain balloons out; balloons kept inside the screen's edges; and the
// tally of a won score-attack round. Each screen is halved and compared
// with a stored golden.
#include <algorithm>
#include <string>

#include "battle/balloon/talk_balloon.h"
#include "battle/camera/object_drawing.h"
#include "battle/loop/round_state.h"
#include "battle/score_tally/score_tally.h"
#include "chara/motion/chara_animation.h"
#include "chara/natives/hud_natives.h"
#include "chara/objects/battle_talk.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "sprite/chara_tech.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "scene/sys_string.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kStartApart = 160;  // pixels either side of the centre
constexpr int32_t kMovedApart = 360;  // and after they moved
constexpr int32_t kEntranceLimit = 600;  // frames until the entrance moves begin
constexpr int32_t kSetUpFrames = 4;      // the round set up, each fighter with its balloon

uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

class BalloonPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_InitDefault();
        DrawList_Init(&list, kDefaultDrawListLayers, 1024);
        BattleHarnessOptions options;
        options.chara[1] = 1;
        battle = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle->Ready()) << battle->Error();
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        ASSERT_EQ(SysString_Load(), 1);
        for (int32_t i = 0; i < kSetUpFrames; ++i) battle->Step();
        for (int32_t side : {0, 1}) ASSERT_NE(BattleHarness::Fighter(side).messageList, nullptr);
        stage.Load();
    }
    void TearDown() override {
        battle.reset();
        stage.Release();
        BMFont_ReleaseAll();
        DrawList_Free(&list);
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }

    // The fighters standing `apart` pixels either side of the centre.
    static void StandApart(int32_t apart) {
        for (int32_t side : {0, 1}) {
            PLAYER_DATA& fighter = BattleHarness::Fighter(side);
            fighter.posX = (side == 0 ? -apart : apart) * 128;
            fighter.posY = 0;
            fighter.muki = fighter.mukiLast = uint8_t(side);
            Chara_SetActionFrame(fighter, 0, 0);
        }
    }

    // The stage and both fighters when asked, then what `extra` queues.
    template <typename Extra>
    ImagePixels Screen(bool battleShown, Extra extra) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        DrawList_Reset(DrawList_Default());
        if (battleShown) {
            stage.Draw(&list);
            for (int32_t side : {1, 0}) BtlChara_Draw(BattleHarness::Fighter(side), &list);
            EXPECT_EQ(DrawList_Flush(&list), 1);
        }
        // Balloons and the tally queue into the default list, over the battle.
        extra();
        EXPECT_EQ(DrawList_Flush(DrawList_Default()), 1);
        return Picture();
    }
    static std::string Golden(const char* name) { return std::string(TALVORIN_BATTLE_GOLDENS) + "/" + name; }

    // The lit columns of a picture row band: the leftmost and rightmost.
    static std::pair<int32_t, int32_t> LitColumns(const ImagePixels& picture, int32_t top, int32_t bottom) {
        int32_t left = kWidth, right = -1;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (Brightness(picture.argb[size_t(y) * kWidth + size_t(x)]) > 300) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

    DxDrawList list;
    StageOnScreen stage;
    std::unique_ptr<BattleHarness> battle;
};

// The sample fighters' scripts show their entrance lines joined to them.
TEST_F(BalloonPicture, TheSampleFightersSayTheirEntranceLines) {
    const auto shown = [](int32_t side) {
        const PLAYER_DATA& fighter = BattleHarness::Fighter(side);
        return fighter.messageList && fighter.messageList->remaining > 0;
    };
    for (int32_t i = 0; i < kEntranceLimit && !(shown(0) && shown(1)); ++i) battle->Step();
    for (int32_t side : {0, 1}) {
        const PLAYER_DATA& fighter = BattleHarness::Fighter(side);
        ASSERT_TRUE(shown(side)) << side;
        EXPECT_EQ(fighter.messageList->anchor, &fighter) << side;
    }
    EXPECT_STREQ(BattleHarness::Fighter(0).messageList->text, "Ready when you are.");
    EXPECT_STREQ(BattleHarness::Fighter(1).messageList->text, "The orbs are listening.");
}

// Lines joined to their fighters where they stood keep over them as they
// move apart.
TEST_F(BalloonPicture, JoinedLinesFollowTheirFighters) {
    const char* const lines[] = {"Ready when you are.", "The orbs are listening."};
    StandApart(kStartApart);
    for (int32_t side : {0, 1}) {
        PLAYER_DATA& fighter = BattleHarness::Fighter(side);
        BtlTalk_Show(*fighter.messageList, BtlMessageShow{side == 0 ? 460 : 820, 200, lines[side], 100, 0});
        BtlTalk_Follow(*fighter.messageList, &fighter);
    }
    const int32_t joinedX = BattleHarness::Fighter(0).messageList->x;
    StandApart(kMovedApart);
    EXPECT_EQ(BattleHarness::Fighter(0).messageList->x, joinedX) << "the offset from the fighter stays";
    ExpectMatchesGolden(ImageHalved(Screen(true, [] { BtlTalk_DrawAll(true); })), Golden("talk_balloons_joined.png"));
}

// A battle message draws on its box also where the pass leaves plain
// balloons out; near the screen's edges a balloon keeps 48 pixels inside.
TEST_F(BalloonPicture, ABoxedLineShowsWithoutTheDrawFlagAndEdgesHoldBalloonsIn) {
    BtlTalk& left = *BattleHarness::Fighter(0).messageList;
    BtlTalk& right = *BattleHarness::Fighter(1).messageList;
    BtlTalk_Show(left, BtlMessageShow{0, 300, "Too slow!", 60, kBtlTalkBoxed | kBtlTalkAlwaysDrawn});
    BtlTalk_Show(right, BtlMessageShow{1280, 400, "Stay back.", 60, 0});
    const ImagePixels unflagged = Screen(false, [] { BtlTalk_DrawAll(false); });
    EXPECT_EQ(LitColumns(unflagged, 380, 420).second, -1) << "the plain balloon waits for the draw flag";
    ExpectMatchesGolden(ImageHalved(unflagged), Golden("talk_balloon_boxed.png"));
    const ImagePixels flagged = Screen(false, [] { BtlTalk_DrawAll(true); });
    EXPECT_GE(LitColumns(flagged, 280, 320).first, 48 - 4) << "the box starts 4 pixels left of the text";
    const auto [plainLeft, plainRight] = LitColumns(flagged, 380, 420);
    EXPECT_GT(plainLeft, 900);
    EXPECT_LE(plainRight, 1232 + 1) << "the outline reaches one pixel past the text";
    EXPECT_GE(plainRight, 1232 - 8) << "the last letter's ink ends before its advance";
}

// Two fighters who close in on each other while their lines show speak
// side by side, never over each other: the screen shows a clear gap
// between the two texts.
TEST_F(BalloonPicture, LinesOfFightersCloseTogetherStandApart) {
    BtlTalk_Show(*BattleHarness::Fighter(0).messageList, BtlMessageShow{600, 200, "Ready when you are.", 60, 0});
    BtlTalk_Show(*BattleHarness::Fighter(1).messageList, BtlMessageShow{680, 200, "The orbs are listening.", 60, 0});
    const ImagePixels picture = Screen(false, [] { BtlTalk_DrawAll(true); });
    const auto [left, right] = LitColumns(picture, 180, 215);
    ASSERT_LT(left, right);
    // The widest run of dark columns between the first and last letters:
    // the gap between the lines, wider than any space between words.
    int32_t widest = 0, run = 0;
    for (int32_t x = left; x <= right; ++x) {
        bool lit = false;
        for (int32_t y = 180; y < 215 && !lit; ++y) lit = Brightness(picture.argb[size_t(y) * kWidth + size_t(x)]) > 300;
        run = lit ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    EXPECT_GE(widest, 12);
}

// Where two lines part: each gives way half, an edge makes the other take
// the rest, lines on other rows or already apart stay.
TEST(TalkBalloonLayout, TwoLinesOnOneRowPartAsTheEdgesLet) {
    struct Case {
        BtlTalkSpan a, b;
        int32_t aLeft, bLeft;
    };
    const Case cases[] = {
        {{500, 190, 200, 22}, {640, 190, 200, 22}, 462, 678},   // 76 too close: 38 each
        {{60, 190, 200, 22}, {200, 190, 200, 22}, 48, 264},     // the left edge holds the first back
        {{640, 190, 200, 22}, {500, 190, 200, 22}, 678, 462},   // the order of the pair does not matter
        {{500, 190, 200, 22}, {640, 260, 200, 22}, 500, 640},   // another row
        {{300, 190, 200, 22}, {700, 190, 200, 22}, 300, 700},   // already apart
        {{48, 190, 700, 22}, {532, 190, 700, 22}, 48, 532},     // too wide to part: both at the edges
    };
    for (const Case& c : cases) {
        BtlTalkSpan a = c.a, b = c.b;
        BtlTalk_KeepApart(a, b);
        EXPECT_EQ(a.left, c.aLeft) << c.a.left << " " << c.b.left;
        EXPECT_EQ(b.left, c.bLeft) << c.a.left << " " << c.b.left;
        EXPECT_EQ(a.top, c.a.top);
        EXPECT_EQ(b.top, c.b.top);
    }
}

// A won score-attack round: the title, the three bonuses, the rule line and
// the total, settled.
TEST_F(BalloonPicture, TheScoreTallyOfAWonScoreAttackRound) {
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeScoreAttack;
    g_BtlRoundState.winner = 0;
    g_BtlRoundState.playerLost = 0;
    const int32_t bonuses[6] = {15400, 0, 2500, 11800, 0, 0};
    std::copy(std::begin(bonuses), std::end(bonuses), g_BtlPlayerRecords[0].roundBonus);
    ASSERT_EQ(BtlScoreTally_Build(), 1);
    ASSERT_EQ(g_BtlScoreTally.count, 6);
    for (int32_t i = 0; i < 140; ++i) BtlScoreTally_Tick();
    const ImagePixels screen = Screen(false, [] { BtlScoreTally_Draw(); });
    ExpectMatchesGolden(ImageHalved(screen), Golden("score_tally.png"));
    // The rule line (fifth row, at y 348) has grown to its full 600 pixels.
    const auto [ruleLeft, ruleRight] = LitColumns(screen, 352, 368);
    EXPECT_LE(ruleLeft, 340 + 1);
    EXPECT_GE(ruleRight, 939 - 1);
    BtlScoreTally_Reset();
}

}  // namespace
