// The script status stack names battle objects by pool handle: a current
// object survives a snapshot save and restore into the same pools.
#include <gtest/gtest.h>

#include <vector>

#include "battle_object_fixture.h"
#include "script/status_stack.h"

namespace {

CHARA_DATA* CurrentObject() { return BtlObj_FromHandle(g_BtlStatusStack.Top().object); }

}  // namespace

TEST_F(BattleObjectTest, CurrentObjectsSurviveAStatusStackSnapshot) {
    g_BtlStatusStack.Clear();
    EXPECT_EQ(CurrentObject(), nullptr);

    g_BtlStatusStack.Push({BtlObj_GetHandle(&g_BtlPlayerPool[1]), 0});
    g_BtlStatusStack.Push({BtlObj_GetHandle(&g_BtlEffectPool[1999]), 0});
    std::vector<uint8_t> bytes(g_BtlStatusStack.SnapshotSize());
    g_BtlStatusStack.SaveState(bytes.data());

    g_BtlStatusStack.Clear();
    g_BtlStatusStack.Push({BtlObj_GetHandle(&g_BtlStandalonePlayer), 0});
    ASSERT_EQ(g_BtlStatusStack.LoadState(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(CurrentObject(), &g_BtlEffectPool[1999]);
    g_BtlStatusStack.Pop();
    EXPECT_EQ(CurrentObject(), &g_BtlPlayerPool[1]);
    g_BtlStatusStack.Clear();
}
