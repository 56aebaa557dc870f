/*
 * Checks the stack of status entries that tells script calls which object is current, together
 * with its scope guard and its byte snapshot. Entries are pushed by hand or by a
 * CBtlStatusStack_Auto, which brings the stack back to its earlier depth when its scope ends, also
 * during an exception. SaveState writes a big-endian count followed by 12 bytes per entry, and
 * LoadState either replaces the whole stack or changes nothing. Several tests use the global
 * g_BtlStatusStack, so the fixture empties it around each test.
 */
#include "script/status_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

class StatusStackTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps a test from seeing entries left by an earlier one, even when
    // that one stopped at a failed assertion.
    void SetUp() override { g_BtlStatusStack.Clear(); }
    void TearDown() override { g_BtlStatusStack.Clear(); }
};

uint32_t CurrentObject() { return g_BtlStatusStack.Top().object; }

}  // namespace

TEST_F(StatusStackTest, EmptyStackGivesTheNullEntryAndPopDoesNothing) {
    CBtlStatusStack stack;
    EXPECT_EQ(stack.Top().object, 0u);
    EXPECT_EQ(stack.Top().extra, 0);
    stack.Pop();
    EXPECT_EQ(stack.Depth(), 0u);

    // A guard whose entry a script already popped leaves the stack empty.
    {
        CBtlStatusStack_Auto guard(stack, {5, 0});
        stack.Pop();
    }
    EXPECT_EQ(stack.Depth(), 0u);
    // A push right after the extra pops has to land as the first entry, which shows that the depth
    // did not slip below zero.
    stack.Push({9, 1});
    EXPECT_EQ(stack.Top().object, 9u);
    EXPECT_EQ(stack.Top().extra, 1);
}

TEST_F(StatusStackTest, NestedPushShowsTheOtherObjectUntilItsPop) {
    CBtlStatusStack_Auto callback(g_BtlStatusStack, {3, 0});
    EXPECT_EQ(CurrentObject(), 3u);
    {
        // What PushCharaData and PopCharaData do around a script's own call.
        g_BtlStatusStack.Push({17, 0});
        EXPECT_EQ(CurrentObject(), 17u);
        // An empty handle pushes a copy of the current top.
        g_BtlStatusStack.Push(g_BtlStatusStack.Top());
        EXPECT_EQ(CurrentObject(), 17u);
        // The first pop removes the copy and the second the original entry for 17, taking the
        // depth from 3 to 1 and making 3 current again.
        g_BtlStatusStack.Pop();
        g_BtlStatusStack.Pop();
    }
    EXPECT_EQ(CurrentObject(), 3u);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 1u);
}

TEST_F(StatusStackTest, GuardsRestoreTheDepthWhenAScriptCallThrows) {
    CBtlStatusStack moveList;
    moveList.Push({2, 0});
    const auto callScript = [&] {
        CBtlStatusStack_Auto own(moveList, {4, 0});
        // The two guards watch different stacks and unwind in reverse order. At the throw the
        // global stack holds 4 and 9, so this guard must go back to the depth it started from, 0;
        // popping once would leave 4 behind.
        CBtlStatusStack_Auto call(g_BtlStatusStack, moveList.Top());
        EXPECT_EQ(CurrentObject(), 4u);
        // The script made another object current and failed before its pop.
        g_BtlStatusStack.Push({9, 0});
        throw std::runtime_error("script error");
    };
    EXPECT_THROW(callScript(), std::runtime_error);
    EXPECT_EQ(moveList.Depth(), 1u);
    EXPECT_EQ(moveList.Top().object, 2u);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
}

TEST_F(StatusStackTest, CapacityIsKeptWhenEntriesArePopped) {
    CBtlStatusStack stack;
    for (uint32_t i = 1; i <= 40; ++i) stack.Push({i, 0});
    while (stack.Depth() > 0) stack.Pop();
    // Pushing back to the same depth must find the room already there.
    const BtlStatusEntry* first = nullptr;
    for (uint32_t i = 1; i <= 40; ++i) {
        stack.Push({i, 0});
        // The address is taken after the first push and compared after the fortieth; if the
        // storage had to grow in between, the entries would normally move and the addresses
        // differ.
        if (i == 1) first = &stack.At(0);
    }
    EXPECT_EQ(&stack.At(0), first);
}

TEST_F(StatusStackTest, SnapshotBytesAreBigEndianWithWidenedHandles) {
    g_BtlStatusStack.Push({0x0102, 0});
    // The handle's top bit is set, so widening it to 64 bits fills the upper word with FF.
    // LoadState has to accept that form and give back the same 32-bit handle.
    g_BtlStatusStack.Push({0x80000001u, -2});
    std::vector<uint8_t> bytes(g_BtlStatusStack.SnapshotSize());
    // The count takes 4 bytes, and each of the two entries takes 8 for the handle and 4 for the
    // extra value: 4 + 2 * 12 = 28.
    ASSERT_EQ(bytes.size(), 4u + 24u);
    EXPECT_EQ(g_BtlStatusStack.SaveState(bytes.data()), 28u);

    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 0x02,                          // count
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,  // handle 0x102
        0x00, 0x00, 0x00, 0x00,                          // extra 0
        0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x01,  // sign-extended
        0xFF, 0xFF, 0xFF, 0xFE,                          // extra -2
    };
    EXPECT_EQ(bytes, expected);

    CBtlStatusStack restored;
    restored.Push({99, 99});  // reading replaces what was there
    EXPECT_EQ(restored.LoadState(bytes.data(), bytes.size()), 28u);
    ASSERT_EQ(restored.Depth(), 2u);
    EXPECT_EQ(restored.At(0).object, 0x0102u);
    EXPECT_EQ(restored.At(0).extra, 0);
    EXPECT_EQ(restored.At(1).object, 0x80000001u);
    EXPECT_EQ(restored.At(1).extra, -2);
}

TEST_F(StatusStackTest, EmptyStackSnapshotIsFourZeroBytes) {
    // The filler bytes show that SaveState really writes all four zeros. The push further down
    // gives LoadState an entry to remove.
    std::array<uint8_t, 4> bytes{0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(g_BtlStatusStack.SaveState(bytes.data()), 4u);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    g_BtlStatusStack.Push({1, 0});
    EXPECT_EQ(g_BtlStatusStack.LoadState(bytes.data(), bytes.size()), 4u);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
}

TEST_F(StatusStackTest, MalformedSnapshotsReadNothingAndKeepTheStack) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The second case announces 2 entries, which need 28 bytes, but holds 16. In the last one the
    // object word is 0x100000005, which cut to 32 bits would pass for handle 5.
    const std::vector<Case> cases = {
        {"shorter than the count", {0x00, 0x00}},
        {"count beyond the bytes", {0x00, 0x00, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"object word wider than a handle",
         {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CBtlStatusStack stack;
        stack.Push({7, 3});
        // A return of 0 means refused; a valid snapshot of an empty stack returns 4, so a caller
        // can tell the two apart.
        EXPECT_EQ(stack.LoadState(c.bytes.data(), c.bytes.size()), 0u) << c.what;
        ASSERT_EQ(stack.Depth(), 1u) << c.what;
        EXPECT_EQ(stack.Top().object, 7u) << c.what;
    }
}
