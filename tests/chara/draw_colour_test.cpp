// Draw priorities, the draw order and the flash and tint curves, with the
// colour natives that start them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/camera/draw_order.h"
#include "chara/effects/colour_effects.h"
#include "chara/effects/draw_priority.h"
#include "chara/objects/update_list.h"
#include "effect_natives_fixture.h"

namespace {

using DrawColourTest = EffectNativesTest;

// A fighter's front or back request gives it a set value and shifts the other fighters by 7 the
// opposite way. An effect instead takes a value from its kind, and in some cases from a value
// already held.
TEST_F(DrawColourTest, FightersTradePlacesAndSubCharactersTakeTheirKindsPriority) {
    PLAYER_DATA* fighters[3] = {&TestFighter(0, 0), &TestFighter(1, 1), &TestFighter(2, 0)};
    const int16_t start[3] = {100, 110, 131};
    for (int32_t i = 0; i < 3; ++i) fighters[i]->drawPrio = start[i];
    // Front gives 131 and takes 7 off the others: 110 becomes 103 and 131 becomes 124. The adjust
    // of 50 plays no part in a fighter's value.
    Chara_SetDrawPrio(*fighters[0], kDrawPrioFront, 50);
    EXPECT_EQ(fighters[0]->drawPrio, 131);
    EXPECT_EQ(fighters[1]->drawPrio, 103);
    EXPECT_EQ(fighters[2]->drawPrio, 124);
    Chara_SetDrawPrio(*fighters[0], kDrawPrioBack, 0);
    EXPECT_EQ(fighters[0]->drawPrio, 98);
    EXPECT_EQ(fighters[1]->drawPrio, 110);
    EXPECT_EQ(fighters[2]->drawPrio, 128);  // 131 pushed forward stops at 128
    // Kind 5 is recorded on the fighter but moves no priority, neither its own nor by a 7-step
    // push.
    Chara_SetDrawPrio(*fighters[1], 5, 0);
    EXPECT_EQ(fighters[1]->drawPrio, 110);
    EXPECT_EQ(fighters[1]->drawPrioKind, 5);

    struct Case {
        int32_t type, kind, adjust;
        int32_t prio;
    };
    // The adjust is added to the kind's value and the sum is held at 0: kind 25 gives 15, and 15 -
    // 20 ends at 0. Kinds 23 and 24 land one above and one below the fighter's 110. Kind 29 builds
    // on the effect's own priority, 50 + 5 = 55, and an object of type 100 keeps its 50 even for
    // kind 1.
    const Case cases[] = {
        {254, 27, 0, 460}, {254, 25, -20, 0}, {254, 1, 0, 147},  {254, 3, 0, 146},  {254, 12, 0, 137},
        {254, 13, 0, 83},  {254, 22, 2, 94},  {254, 23, 0, 111}, {254, 24, 0, 109}, {254, 28, 0, 74},
        {254, 29, 0, 50},  {254, 29, 5, 55},  {100, 1, 0, 50},
    };
    fighters[1]->drawPrio = 110;
    for (const Case& c : cases) {
        PL_EFFECT& effect = TestEffect(0, *fighters[1], c.type);
        // Set again for every case, because the kind 29 and type 100 rows depend on the priority
        // held before the call.
        effect.drawPrio = 50;
        Chara_SetDrawPrio(effect, c.kind, c.adjust);
        EXPECT_EQ(effect.drawPrio, c.prio) << "kind " << c.kind << " adjust " << c.adjust;
    }
    // The script natives reach it once it is installed.
    CharaDraw_InstallServices();
    PL_EFFECT& effect = TestEffect(0, *fighters[1]);
    RunAs(effect, "::BMvTbl.SetSpPrio({ priodef = 27, prioplus = 1 });");
    EXPECT_EQ(effect.drawPrio, 461);
}

TEST_F(DrawColourTest, PrioritiesTheScriptsSetOrderTheDrawingOfTheBattleFrame) {
    PLAYER_DATA& a = TestFighter(0, 0);
    PLAYER_DATA& b = TestFighter(1, 1);
    PL_EFFECT& c = TestEffect(0, a);
    PL_EFFECT& d = TestEffect(1, a);
    // Both fighters start level, so their final order can come only from the script's call below.
    a.drawPrio = b.drawPrio = 128;
    CharaDraw_InstallServices();
    RunAs(a, "::BMvTbl.SetPrio(1);");                                   // 131, b pushed back to 121
    RunAs(c, "::BMvTbl.SetSpPrio({ priodef = 25, prioplus = -30 });");  // 15 - 30 held at 0
    RunAs(d, "::BMvTbl.SetSpPrio({ prio = 3000 });");                   // above 1999: counts as 1999
    ASSERT_EQ(a.drawPrio, 131);
    ASSERT_EQ(b.drawPrio, 121);
    BtlCharaUpdateList_Rebuild();
    BtlDrawOrder_Assign();
    // The lowest priority gets the lowest order: 0 for c, 121 for b, 131 for a, and d last with
    // its capped value.
    EXPECT_EQ((std::vector<int32_t>{c.drawOrder, b.drawOrder, a.drawOrder, d.drawOrder}),
              (std::vector<int32_t>{0, 1, 2, 3}));
}

// The counter runs down from the duration, so the frames passed are duration minus counter. White
// is the flash that changes nothing and black the tint that changes nothing, which is why those
// two values stand for "none" in the table.
TEST_F(DrawColourTest, FlashAndTintCurves) {
    PLAYER_DATA& f = TestFighter(0, 0);
    struct Case {
        int32_t type, counter, duration, fade;
        uint32_t flash, tint;  // for colour 0x40FF00 at each
    };
    // Row three, worked through: 20 - 15 = 5 frames of a 10-frame fade have passed, so the flash
    // is half way to white and red goes from 0x40 to (64 + 255) / 2 = 159, or 0x9F. The tint
    // scales by 15 / 20, so red is 64 * 3 / 4 = 48, or 0x30. Fractions are cut off: green 255 * 3
    // / 4 gives 191, or 0xBF. Type 9 has no curve and gives both neutral colours.
    const Case cases[] = {
        {0, 0, 20, 10, 0xFFFFFF, 0x000000},   // counter 0: none
        {0, 20, 20, 10, 0x40FF00, 0x40FF00},  // fresh
        {0, 15, 20, 10, 0x9FFF7F, 0x30BF00},  // half faded / 3/4 of the time left
        {0, 5, 20, 10, 0xFFFFFF, 0x103F00},
        {0, 5, 20, 0, 0x40FF00, 0x103F00},  // no fade: the flash stays
        {1, 3, 20, 0, 0x40FF00, 0x40FF00},  // blink: 3 mod 4 = full
        {1, 4, 20, 0, 0xFFFFFF, 0x000000},
        {2, 30, 40, 0, 0x40FF00, 0x40FF00},  // triangle: ends of the wave
        {2, 15, 40, 0, 0xFFFFFF, 0x000000},
        {3, 15, 20, 10, 0x40FF00, 0x207F00},  // tint fades in over 10 frames: 5 passed
        {3, 5, 20, 10, 0x40FF00, 0x207F00},   // and out over the last 10
        {3, 12, 20, 0, 0x40FF00, 0x40FF00},
        {4, 15, 20, 10, 0x9FFF7F, 0x000000},  // flash rises
        {9, 15, 20, 10, 0xFFFFFF, 0x000000},
    };
    f.flashColor = f.tintColor = 0x40FF00;
    for (const Case& c : cases) {
        f.flashType = f.tintType = uint8_t(c.type);
        f.flashTime = f.tintTime = int16_t(c.counter);
        f.flashTime2 = f.tintTime2 = int16_t(c.duration);
        f.flashInTime = f.tintInTime = int16_t(c.fade);
        EXPECT_EQ(Chara_EvalFlashColor(f), c.flash) << c.type << " at " << c.counter;
        EXPECT_EQ(Chara_EvalTintColor(f), c.tint) << c.type << " at " << c.counter;
    }
    // The triangle wave repeats every 31 frames.
    f.flashType = 2;
    // The highest counter tried is 99 + 31 = 130, so a duration of 200 keeps every sample inside
    // the effect's run.
    f.flashTime2 = 200;
    for (int16_t counter = 1; counter < 100; ++counter) {
        f.flashTime = counter;
        const uint32_t now = Chara_EvalFlashColor(f);
        f.flashTime = int16_t(counter + 31);
        EXPECT_EQ(Chara_EvalFlashColor(f), now) << counter;
    }
}

TEST_F(DrawColourTest, ColourNativesStartTheCurves) {
    PLAYER_DATA& f = TestFighter(0, 0);
    // The intime of 20 is longer than the time of 10, so it is cut to 10. The colour is stored
    // with its top byte intact.
    EXPECT_EQ(RunAs(f, "result <- ::BMvEff.SetCharaColor({ color = 0xFF102030, type = 3, time = 10, intime = 20 });"),
              1);
    EXPECT_EQ(f.tintColor, 0xFF102030u);
    EXPECT_EQ(f.tintType, 3);
    EXPECT_EQ(f.tintTime, 10);
    EXPECT_EQ(f.tintTime2, 10);
    EXPECT_EQ(f.tintInTime, 10);
    RunAs(f, "::BMvEff.SetCharaColor({ time = 10 });");
    EXPECT_EQ(f.tintInTime, 10);
    RunAs(f, "::BMvEff.SetCharaColor({ time = 10, intime = 4 });");
    EXPECT_EQ(f.tintInTime, 4);
    // Unlike the tint, the flash keeps an intime longer than its time: 40 stays 40 beside a time
    // of 31.
    RunAs(f, "::BMvEff.SetCharaFlash({ color = 0xFFFFFFFF, type = 2, time = 31, intime = 40 });");
    EXPECT_EQ(f.flashColor, 0xFFFFFFFFu);
    EXPECT_EQ(f.flashTime, 31);
    EXPECT_EQ(f.flashTime2, 31);
    EXPECT_EQ(f.flashInTime, 40);
    EXPECT_EQ(RunAs(f, "result <- ::BMvEff.SetCharaDrawType({ type = 3 });"), 1);
    EXPECT_EQ(f.drawType, 3);
    // A bare number in place of a table changes nothing, so the 3 from the call before remains.
    RunAs(f, "::BMvEff.SetCharaDrawType(5);");
    EXPECT_EQ(f.drawType, 3);
}

}  // namespace
