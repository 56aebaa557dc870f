// The damage and frame-data displays of training: what they show after
// scripted frames (the texts as drawn), their caps, the best combo, a reset
// request, and the frame-data snapshot with its pool indices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/records/mode_info.h"
#include "input/player_pad.h"
#include "support/menu_pads.h"
#include "training/damage_display.h"
#include "training/dummy_recorder.h"
#include "training/frame_data_display.h"
#include "training/training_mode.h"
#include "training/training_settings.h"

namespace {

std::vector<std::string> Texts(const DisplayTexts& texts) {
    std::vector<std::string> out;
    for (const DisplayText& t : texts) out.push_back(t.text);
    return out;
}

// A combo record's reading after `hits` hits of `damage` each.
BtlDamageComboView Combo(int32_t serial, int32_t hits, int32_t damage, int32_t gauge) {
    BtlDamageComboView r;
    r.active = 1;
    r.serial = serial;
    r.hitCounter = hits;
    r.lastDamage = damage;
    r.lastBase = damage;
    r.damageSum = hits * damage;
    r.baseSum = hits * damage;
    r.lastGauge = gauge;
    r.gaugeSum = hits * gauge;
    r.percent = 100;
    r.lastPercent = 100;
    return r;
}

TEST(DamageDisplay, TheGaugeColumnShowsBarsWithTwoDecimals) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{12345, " 1.23"}, {0, "    0"}, {99999, " 9.99"}, {500, " 0.05"}};
    for (const auto& c : cases) EXPECT_EQ(BtlDamageDisp_FormatGauge(c.value), c.text) << c.value;
}

TEST(DamageDisplay, RowsShowTheLastHitTheComboAndTheCappedBest) {
    BtlDamageDisp d;
    BtlDamageDisp_Create(d);
    BtlDamageDisp_Update(d, Combo(1, 1, 800, 1200), false);
    BtlDamageDisp_Update(d, Combo(1, 2, 800, 1200), false);
    EXPECT_EQ(Texts(BtlDamageDisp_Texts(d)),
              (std::vector<std::string>{"     800", "(  800)", " 0.12", " 100%", "    1600", "( 1600)", " 0.24",
                                        " 100%", "    1600", "( 1600)", " 0.24", " 100%"}));
    // A 120,000-damage combo shows 99999 in the combo and best rows.
    BtlDamageDisp_Update(d, Combo(2, 3, 40000, 0), false);
    const std::vector<std::string> texts = Texts(BtlDamageDisp_Texts(d));
    EXPECT_EQ(texts[4], "   99999");
    EXPECT_EQ(texts[8], "   99999");
    EXPECT_EQ(d.bestBase, 99999);
}

TEST(DamageDisplay, OfEqualCombosTheOneWithMoreGaugeIsBest) {
    BtlDamageDisp d;
    BtlDamageDisp_Create(d);
    BtlDamageDisp_Update(d, Combo(1, 2, 500, 100), false);
    BtlDamageDisp_Update(d, Combo(2, 2, 500, 300), false);
    EXPECT_EQ(d.bestGauge, 600);
    BtlDamageDisp_Update(d, Combo(3, 2, 500, 200), false);
    EXPECT_EQ(d.bestGauge, 600) << "less gauge at equal damage does not replace it";
}

TEST(DamageDisplay, AResetWaitsForTheComboToEndAndHaltedFramesChangeNothing) {
    BtlDamageDisp d;
    BtlDamageDisp_Create(d);
    BtlDamageComboView r = Combo(1, 1, 700, 0);
    BtlDamageDisp_Update(d, r, false);
    d.resetRequest = 1;
    BtlDamageDisp_Update(d, r, false);
    EXPECT_EQ(d.bestDamage, 700) << "the combo still runs";
    r.active = 0;
    BtlDamageDisp_Update(d, r, true);
    EXPECT_EQ(d.resetRequest, 1) << "nothing happens while halted";
    BtlDamageDisp_Update(d, r, false);
    EXPECT_EQ(d.resetRequest, 0);
    EXPECT_EQ(d.bestDamage, 0);
    EXPECT_EQ(d.hitDamage, 0);
}

// One frame of the measured player's state, written as letters:
// 'n' free, 'b' busy, 'a' busy with an active attack, 'f' busy and frozen.
// The opponent: '.' free, 'r' in a reaction.
struct Frame {
    char player;
    char opponent;
};

FrameDataProbe ProbeOf(Frame f, uint32_t attr) {
    FrameDataProbe p;
    p.busy = f.player != 'n';
    p.frozen = f.player == 'f';
    p.own.active = f.player == 'a';
    p.own.attr = attr;
    p.oppReaction = p.oppBusy = f.opponent == 'r';
    return p;
}

// The attack's attribute: guardable high and low (bits 0 and 2), not in
// the air.
constexpr uint32_t kHighLow = 1 | 4;

BtlFrameDataDisp Measure(const std::string& player, const std::string& opponent, uint32_t attr = kHighLow) {
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 0);
    holder.disp.visible = 1;
    for (size_t i = 0; i < player.size(); ++i)
        BtlFrameDataDisp_Update(holder.disp, ProbeOf({player[i], opponent[i]}, attr));
    return holder.disp;
}

TEST(FrameDataDisplay, AJabShowsItsStartupTotalAndAdvantage) {
    const struct {
        const char* player;
        const char* opponent;
        std::vector<std::string> rows;
    } cases[] = {
        // The button's frame starts the action; its first active frame is
        // the 5th after it, and it lasts 11 frames after it. The guarding
        // opponent recovers 3 frames after the player.
        {"nbbbbbaaabbbbnnnnn", "......rrrrrrrrrr..", {"5F", "11F", "+3F", "L H -"}},
        // The opponent recovers 2 frames before the player.
        {"nbbbbbaaabbbbbbnnn", "......rrrrrrr.....", {"5F", "13F", "-2F", "L H -"}},
        // Both recover on the same frame.
        {"nbbbbbaaabbbbnnnnn", "......rrrrrrr.....", {"5F", "11F", "0F", "L H -"}},
        // Frozen frames (hit stop, a super's freeze) are not counted.
        {"nbbffbaaabbbnnnn", "................", {"3F", "8F", "L H -"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Texts(BtlFrameDataDisp_Texts(Measure(c.player, c.opponent))), c.rows) << c.player;
}

TEST(FrameDataDisplay, GuardLettersFollowTheAttacksAttribute) {
    const struct {
        uint32_t attr;
        const char* text;
    } cases[] = {{kHighLow, "L H -"}, {0, "- - -"}, {1 | 2 | 4, "L H A"}, {2, "- - A"}};
    for (const auto& c : cases) EXPECT_EQ(Texts(BtlFrameDataDisp_Texts(Measure("nbaan", ".....", c.attr))).back(), c.text);
}

TEST(FrameDataDisplay, AnEarlierProjectileDoesNotStartTheNextAction) {
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 0);
    FrameDataProbe p;
    p.effects.push_back({.index = 1234, .active = true});
    BtlFrameDataDisp_Update(holder.disp, p);  // free: the projectile is known
    p.busy = true;
    for (int i = 0; i < 3; ++i) BtlFrameDataDisp_Update(holder.disp, p);
    EXPECT_EQ(holder.disp.startup, 0);
    p.effects.push_back({.index = 1500, .active = true});  // a new one becomes active
    BtlFrameDataDisp_Update(holder.disp, p);
    EXPECT_EQ(holder.disp.startup, 3);
}

TEST(FrameDataDisplay, NoMeasurementStartsDuringARoundFinishAndCountingStopsAt9999) {
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 0);
    FrameDataProbe p;
    p.busy = p.finishing = true;
    BtlFrameDataDisp_Update(holder.disp, p);
    EXPECT_EQ(holder.disp.state, 0);
    p.finishing = false;
    for (int i = 0; i < 10050; ++i) BtlFrameDataDisp_Update(holder.disp, p);
    EXPECT_EQ(holder.disp.counter, 9999);
    holder.disp.side = -1;
    BtlFrameDataDisp_Update(holder.disp, p);
    EXPECT_EQ(holder.disp.counter, 9999);
}

TEST(FrameDataDisplay, TheSnapshotKeepsPoolIndicesAndRefusesWhatNoPoolHolds) {
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 1);
    FrameDataProbe p;
    p.effects.push_back({.index = 1999, .active = true});
    p.effects.push_back({.index = 7, .active = true});
    BtlFrameDataDisp_Update(holder.disp, p);
    p.busy = true;
    BtlFrameDataDisp_Update(holder.disp, p);
    holder.disp.visible = 1;
    std::vector<uint8_t> bytes(200);
    const size_t n = BtlFrameDataDisp_Serialize(holder, bytes.data(), bytes.size());
    ASSERT_EQ(n, 44u + 8 + 8);
    EXPECT_EQ(BtlFrameDataDisp_Serialize(holder, bytes.data(), n - 1), 0u);

    BtlFrameDataDispHolder loaded;
    ASSERT_EQ(BtlFrameDataDisp_Deserialize(loaded, bytes.data(), n), n);
    EXPECT_EQ(loaded.shown, 1);
    EXPECT_EQ(loaded.disp.knownEffects, (std::vector<uint32_t>{1999, 7}));
    EXPECT_TRUE(loaded.disp.knownSet[7]);
    std::vector<uint8_t> again(200);
    ASSERT_EQ(BtlFrameDataDisp_Serialize(loaded, again.data(), again.size()), n);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + long(n), again.begin()));

    EXPECT_EQ(BtlFrameDataDisp_Deserialize(loaded, bytes.data(), n - 1), 0u) << "cut short";
    bytes[4 * 11 + 1] = 0x01;  // the first index becomes 0x107CF: past the pool
    EXPECT_EQ(BtlFrameDataDisp_Deserialize(loaded, bytes.data(), n), 0u);
    EXPECT_EQ(loaded.disp.knownEffects.size(), 2u) << "a refused snapshot changes nothing";
}

TEST(TrainingRecovery, AllBoundRecoveryOverridesTheThreeSettings) {
    const struct {
        int32_t all;
        int32_t air, down, quick;
    } cases[] = {{3, 3, 3, 1}, {2, 2, 2, 2}, {0, 0, 0, 0}, {-1, 5, 6, 7}};
    for (const auto& c : cases) {
        const TrainingRecovery r = TrainingMode_RecoveryOf(c.all, 5, 6, 7);
        EXPECT_EQ(r.air, c.air) << c.all;
        EXPECT_EQ(r.down, c.down) << c.all;
        EXPECT_EQ(r.quick, c.quick) << c.all;
    }
}

// ENEMYSTATUS 4 with no pad on the dummy's side: the notice stays up until a
// pad nobody uses has a button pressed; a press on the player's own pad or a
// held button is not a claim.
TEST(TrainingDummyPad, TheFirstFreePadPressedBecomesTheDummysAndEndsTheNotice) {
    MenuPads pads;
    const PlayerPadTable savedTable = g_PlayerPadTable;
    g_BtlModeInfo.side = 0;
    g_PlayerPadTable = PlayerPadTable{};
    g_PlayerPadTable.pad[1] = kNoPad;
    g_PlayerPadTable.exempt[1] = 1;

    TrainingSettings_Set(kSetEnemyStatus, 3);
    TrainingMode_CheckDummyPad();
    EXPECT_EQ(g_Training.padNotice, 0) << "the CPU drives the dummy";

    TrainingSettings_Set(kSetEnemyStatus, 4);
    pads.pads.pads[0].buttons[2] = kPadPressed | kPadHeld;
    pads.pads.pads[3].buttons[5] = kPadHeld;
    TrainingMode_CheckDummyPad();
    EXPECT_EQ(g_Training.padNotice, 1);
    EXPECT_EQ(g_PlayerPadTable.pad[1], kNoPad);

    pads.pads.pads[2].buttons[7] = kPadPressed | kPadHeld;
    TrainingMode_CheckDummyPad();
    EXPECT_EQ(g_Training.padNotice, 0);
    EXPECT_EQ(g_PlayerPadTable.pad[1], 2);
    EXPECT_EQ(g_PlayerPadTable.exempt[1], 0);

    TrainingSettings_Set(kSetEnemyStatus, 0);
    g_PlayerPadTable = savedTable;
}

}  // namespace
