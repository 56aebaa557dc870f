// The scripts' render selection: which render-select objects show after
// each type, the restricted attribute, and the 12-byte snapshot.
#include "chara/state/object_render.h"

#include <gtest/gtest.h>

#include <array>

#include "battle/camera/object_drawing.h"
#include "chara/objects/battle_object.h"

namespace {

// Checks a global selection that decides which objects show. The fixture prepares four samples: a
// selectable object for each side, one without the attribute, and a restricted one on side 1.
// Tests change the state through BtlObjRender_Set or by direct assignment and read all four
// answers together through Shown. The last test sends the state through its byte form and back.
// Being global, the state is reset before and after each test.
class ObjectRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_BtlObjRenderState = BtlObjRenderState{};
        for (int32_t side = 0; side < 2; ++side) {
            selected[side].side = uint8_t(side);
            selected[side].objectFlags = kObjFlag_RenderSelect;
        }
        plain.side = 0;
        restricted.side = 1;
        restricted.objectFlags = kObjFlag_RenderSelect | kObjFlag_RenderRestricted;
    }
    void TearDown() override { g_BtlObjRenderState = BtlObjRenderState{}; }
    std::array<bool, 4> Shown() const {
        return {BtlObjRender_Allows(selected[0]), BtlObjRender_Allows(selected[1]), BtlObjRender_Allows(plain),
                BtlObjRender_Allows(restricted)};
    }
    PLAYER_DATA selected[2];
    PLAYER_DATA plain;
    PLAYER_DATA restricted;
};

TEST_F(ObjectRenderTest, TypesSelectWhoseObjectsShow) {
    struct Step {
        int32_t type, callerSide;
        std::array<bool, 4> shown;  // side 0, side 1, without the attribute, side 1 restricted
    } const steps[] = {
        {1, 1, {false, true, true, true}},
        {2, 1, {false, false, true, false}},
        {7, 0, {false, false, true, false}},  // an unknown type changes nothing
        {0, 1, {true, true, true, true}},
    };
    // The steps run in order on one state. Type 7 expects the same answers as type 2 before it,
    // which proves that an unknown type leaves the selection alone, so reordering the rows would
    // break that check.
    for (const Step& step : steps) {
        BtlObjRender_Set(step.type, step.callerSide);
        EXPECT_EQ(Shown(), step.shown) << "type " << step.type;
    }
    // A restriction of 1 also hides the selected side's restricted objects.
    g_BtlObjRenderState = {1, 1, 1};
    EXPECT_EQ(Shown(), (std::array<bool, 4>{false, true, true, false}));
    // No other flag hides this object, so the result shows that the general draw decision consults
    // the selection too.
    EXPECT_FALSE(BtlChara_IsDrawn(restricted));
}

TEST_F(ObjectRenderTest, SnapshotIsTwelveBigEndianBytes) {
    // Each field takes four bytes with the lowest last, so a 1 lands in the fourth byte of its
    // group: mode at index 3, side at index 7.
    g_BtlObjRenderState = {1, 1, 0};
    std::array<uint8_t, 16> bytes{};
    ASSERT_EQ(BtlObjRender_Save(bytes.data(), bytes.size()), 12u);
    EXPECT_EQ((std::array<uint8_t, 12>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}),
              (std::array<uint8_t, 12>{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                                       bytes[8], bytes[9], bytes[10], bytes[11]}));
    g_BtlObjRenderState = BtlObjRenderState{};
    // One byte short, so the load returns 0. The state was cleared just before, so a mode still at
    // 0 shows that nothing was read in part.
    EXPECT_EQ(BtlObjRender_Load(bytes.data(), 11), 0u);
    EXPECT_EQ(g_BtlObjRenderState.mode, 0);
    ASSERT_EQ(BtlObjRender_Load(bytes.data(), 12), 12u);
    EXPECT_EQ(g_BtlObjRenderState.selectedSide, 1);
    EXPECT_EQ(g_BtlObjRenderState.restriction, 0);
}

}  // namespace
