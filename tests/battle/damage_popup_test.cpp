// The HUD's pictures from the combo pattern: damage numbers walked into
// their glyph cells, the combo's damage under the count, and the hit label's
// frames. The pattern here stands every cell a number of pixels lower than
// its index in the pattern, so a queued quad's y tells which cell it drew.
#include "battle/hud/damage_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/hud/battle_notice.h"
#include "battle/hud/combo_display.h"
#include "sprite/sprite_fixture.h"

namespace {

constexpr int32_t kDamageBase = 1;  // "damage_0_10"
constexpr int32_t kBlueBase = kDamageBase + 72;  // "bl_dm0_10"
constexpr int32_t kLayer = 7;
constexpr int32_t kY = 100;

struct Drawn {
    int32_t x, cell;
    bool operator==(const Drawn&) const = default;
};

class HudCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PatFileDesc desc;
        desc.pages.push_back(SolidPage(0xFFFFFFFF));
        desc.parts.push_back({1, MakePart(0, 0, 0, 8, 8), 0});
        auto add = [&](const std::string& name) {
            const int32_t index = int32_t(desc.patterns.size());
            desc.patterns.push_back({index, name, {{0, MakeRef(1, 0, index)}}});
        };
        add("filler");
        for (const char* style : {"damage_", "bl_dm"})
            for (int32_t cell = 0; cell < 72; ++cell) add(std::string(style) + (cell == 0 ? "0_10" : "x"));
        markCell = int32_t(desc.patterns.size());
        add("damage_damage01");
        labelCell = int32_t(desc.patterns.size());
        add("C_Punish_2p100");
        add("C_Counter_1p201");
        pattern = Parse(PatFile_Write(desc));
        ASSERT_NE(pattern, nullptr);
        BtlComboDisp_Load(pattern.get());
        DrawList_Init(&list, 400, 256);
    }
    void TearDown() override {
        BtlComboDisp_Release();
        list.Release();
    }

    // The quads of a layer, oldest first, as (x, cell) for a draw at y.
    std::vector<Drawn> Queued(int32_t layer, int32_t y) {
        std::vector<Drawn> drawn;
        for (const DxDrawCommand* quad : QuadsInLayer(list, layer))
            drawn.push_back({int32_t(std::lround(quad->quad.v[0].x)), int32_t(std::lround(quad->quad.v[0].y)) - y});
        DrawList_Reset(&list);
        return drawn;
    }

    std::unique_ptr<PAniDataRecord> pattern;
    DxDrawList list;
    int32_t markCell = 0, labelCell = 0;
};

TEST_F(HudCellsTest, ANumberIsWalkedFromItsLastCharacterIntoAFiveDigitField) {
    const struct {
        int32_t style, value, xAfter;
        std::vector<Drawn> cells;  // oldest first: the last character first
    } cases[] = {
        {3, 2140, 210, {{188, kDamageBase}, {166, kDamageBase + 24}, {144, kDamageBase + 6}, {122, kDamageBase + 12}}},
        {3, -7, 210, {{188, kDamageBase + 42}, {166, kDamageBase + 60}}},
        {3, 123456, 210,
         {{188, kDamageBase + 54}, {166, kDamageBase + 54}, {144, kDamageBase + 54}, {122, kDamageBase + 54},
          {100, kDamageBase + 54}}},
        {1, 5, 150, {{140, kBlueBase + 30}, {130, kBlueBase + 66}}},
        {0, 5, 100, {}},  // no "wh_dm" cells: nothing drawn, x stays
        {2, 5, 100, {}},
    };
    for (const auto& c : cases) {
        int32_t x = 100;
        BtlDmgPopup_Draw(c.style, x, kY, c.value, 0xFFFFFFFFu, &list, kLayer);
        EXPECT_EQ(x, c.xAfter) << c.style << " " << c.value;
        EXPECT_EQ(Queued(kLayer, kY), c.cells) << c.style << " " << c.value;
    }
}

TEST_F(HudCellsTest, TheComboDamageStandsUnderTheCountOfItsSide) {
    BtlComboDisp_Element display;
    display.alpha = 1.0f;
    display.count = 4;
    display.damage = 30;
    BtlComboDisp_DrawCount(display, 1, &list, kLayer);
    const std::vector<Drawn> right = {{910, markCell}, {1098, kDamageBase}, {1076, kDamageBase + 18}};
    EXPECT_EQ(Queued(kLayer, 256), right);
    display.damage = 0;
    BtlComboDisp_DrawCount(display, 0, &list, kLayer);
    EXPECT_TRUE(Queued(kLayer, 256).empty());
}

TEST_F(HudCellsTest, AHitLabelPlaysItsFramesOnceFromItsSidesEdge) {
    const int32_t frames[][2] = {{0, 0},    {4, 0},    {5, 1},    {14, 2},   {15, 100}, {75, 100},
                                 {76, 200}, {79, 200}, {80, 201}, {87, 202}, {88, -1},  {-1, -1}};
    for (const auto& f : frames) EXPECT_EQ(BtlHitNotice_Frame(f[0]), f[1]) << f[0];

    BtlNotice right;
    BtlNotice_Init(right, 1);
    BtlHitNotice_Start(right.hitLabel, kHitNoticePunish);
    for (int32_t i = 0; i < 20; ++i) BtlNotice_Update(right);
    BtlNotice_Draw(right, &list, kLayer);
    EXPECT_EQ(Queued(320, 355), (std::vector<Drawn>{{1280, labelCell}}));
    // Past its last frame the label draws nothing; a kind with no
    // animation draws nothing either.
    for (int32_t i = 0; i < 70; ++i) BtlNotice_Update(right);
    BtlNotice_Draw(right, &list, kLayer);
    BtlHitNotice_Start(right.hitLabel, 5);
    BtlNotice_Draw(right, &list, kLayer);
    EXPECT_TRUE(Queued(320, 355).empty());

    BtlNotice left;
    BtlNotice_Init(left, 0);
    BtlHitNotice_Start(left.hitLabel, kHitNoticeCounter);
    for (int32_t i = 0; i < 80; ++i) BtlNotice_Update(left);
    BtlNotice_Draw(left, &list, kLayer);
    EXPECT_EQ(Queued(320, 355), (std::vector<Drawn>{{0, labelCell + 1}}));
}

}  // namespace
