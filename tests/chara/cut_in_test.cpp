// Cut-in requests: their three phases and fades, the cut-in effect object
// at the start of the hold, the list's snapshot, and the natives that queue
// and cut short a side's cut-ins.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/effects/cut_in.h"
#include "chara/timing/stop_time.h"
#include "effect_natives_fixture.h"

namespace {

// The tests step cut-in requests frame by frame, save and load their list, and drive the same
// requests through script natives. A request is set up by Init, armed by Restart and then advanced
// by Step through fade-in, hold and fade-out until it is done. The natives append requests to a
// global list or fill one of three fade slots, and the erase natives shorten what is running. The
// list, the index and the serial counter are globals, so the fixtures put them back after each
// test.
class CutInTest : public BattleObjectTest {
protected:
    void TearDown() override {
        g_BtlCutInList.requests.clear();
        // The held pointers may name a request on a test's stack that is gone by now, so they are
        // dropped without being read.
        g_BtlCutInList.held = {};
        g_BtlCutInIndex = -1;
        g_BtlCutInSerial = 0;
        BattleObjectTest::TearDown();
    }
};

TEST_F(CutInTest, AFreshRestartFadesInHoldsAndFadesOutInSeventyTwoFrames) {
    for (int32_t mode : {0, 1}) {
        BtlCutInRequest request;
        request.Init(0);
        request.mode = mode;
        // Mode 1 peaks at half strength, so its first fade-in frame has alpha 0.5 / 6, about
        // 0.083.
        const float full = mode == 1 ? 0.5f : 1.0f;
        EXPECT_EQ(request.Step(), false);  // idle until restarted
        request.Restart();
        std::vector<float> alphas;
        int32_t holdStarts = 0;
        int32_t frames = 0;
        // The bound of 100 keeps a request that never finishes from hanging the test; the expected
        // run is 6 + 60 + 6 = 72 frames.
        while (!request.doneFlag && frames < 100) {
            if (request.Step()) ++holdStarts;
            alphas.push_back(request.alpha);
            if (request.phase == kCutInHold) {
                // The value stays at 1 until fewer than 30 frames of the hold remain, then falls
                // evenly: 15 left give 0.5.
                EXPECT_FLOAT_EQ(request.holdFade, std::min(1.0f, request.remaining / 30.0f));
            } else {
                EXPECT_EQ(request.holdFade, 0.0f);
            }
            EXPECT_LE(request.alpha, full);
            ++frames;
        }
        EXPECT_EQ(frames, 72) << mode;
        // Step returns true once per run, on the step that starts the hold, so a caller can act on
        // it without keeping a flag.
        EXPECT_EQ(holdStarts, 1);
        ASSERT_EQ(alphas.size(), 72u);
        EXPECT_FLOAT_EQ(alphas[0], full / 6.0f);
        EXPECT_FLOAT_EQ(alphas[4], full * 5.0f / 6.0f);
        EXPECT_FLOAT_EQ(alphas[5], full);   // the hold begins: full strength
        EXPECT_FLOAT_EQ(alphas[65], full);  // the fade-out begins where the hold ends
        // Index 65 is still at full strength, so the six fade-out steps are 66 to 71 and the last
        // of them reaches 0.
        EXPECT_FLOAT_EQ(alphas[66], full * 5.0f / 6.0f);
        EXPECT_FLOAT_EQ(alphas[70], full / 6.0f);
        EXPECT_FLOAT_EQ(alphas[71], 0.0f);
        EXPECT_EQ(request.phase, kCutInDone);
    }
}

TEST_F(CutInTest, EmptyPhasesAreSkippedAndTheHoldStartsTheCutInObject) {
    PLAYER_DATA& fighter = TestFighter(1, 1);
    BtlCutInRequest request;
    request.Init(1);
    // A phase of length 0 takes no frame: Restart goes straight to the hold with all 60 frames
    // left.
    request.phaseLength = {0, 60, 6};
    request.name = "Mv_CutIn";
    request.param = 4;
    request.Restart();
    EXPECT_EQ(request.phase, kCutInHold);
    EXPECT_EQ(request.remaining, 60);
    EXPECT_TRUE(request.Step());
    const PL_EFFECT& object = g_BtlEffectPool[0];
    ASSERT_TRUE(object.IsInUse());
    // The request knows only its side, so the object's parent is the fighter found for side 1;
    // `param` reaches the object as its team.
    EXPECT_EQ(object.parentLink, &fighter);
    EXPECT_EQ(object.teamId, 4);
    EXPECT_EQ(object.objectFlags & 0xC00000u, 0xC00000u);
    EXPECT_EQ(object.nextMove.mvName, "Mv_CutIn");

    // Serial numbers come from the running counter.
    BtlCutInRequest next;
    next.Init(0);
    EXPECT_EQ(next.serial, request.serial + 1);
    uint8_t word[4] = {};
    ASSERT_EQ(BtlCutInSerial_Save(word, sizeof word), 4u);
    g_BtlCutInSerial = 99;
    // A buffer shorter than the four-byte counter is refused with 0.
    EXPECT_EQ(BtlCutInSerial_Load(word, 3), 0u);
    ASSERT_EQ(BtlCutInSerial_Load(word, 4), 4u);
    // The counter holds the next number to hand out, one above the last one given, and the load
    // brings that back over the 99.
    EXPECT_EQ(g_BtlCutInSerial, next.serial + 1);
}

TEST_F(CutInTest, TheListsSnapshotRoundTripsByteForByte) {
    BtlCutInRequest held;
    held.Init(1);
    held.name = "Held";
    // The list keeps only this address. Loading therefore writes into the existing object, which
    // is why `held` itself is checked afterwards.
    g_BtlCutInList.held[1] = &held;
    BtlCutInRequest& a = g_BtlCutInList.requests.emplace_back();
    a.Init(0);
    a.name = "A";
    a.Restart();
    a.Step();
    a.Step();
    g_BtlCutInList.drawerWords[6] = 7;
    g_BtlCutInIndex = 0;

    std::vector<uint8_t> bytes(4096);
    const size_t size = BtlCutInList_SaveRecord(g_BtlCutInList, bytes.data(), bytes.size());
    ASSERT_GT(size, 0u);
    bytes.resize(size);
    // The header, the request named "A", two empty animations, the held one.
    const size_t animations = 2 * 24;
    // Each request is 64 bytes, a four-byte word and its name, so "A" adds 1 byte and "Held" adds
    // 4. With the header of 56 and the animations of 48 the record comes to 245 bytes.
    EXPECT_EQ(size, 56u + 64u + 4u + 1u + animations + 64u + 4u + 4u);
    EXPECT_EQ(BtlCutInList_SaveRecord(g_BtlCutInList, bytes.data(), size - 1), 0u);

    // A copy is needed because `a` refers into the list, which the next line clears.
    const BtlCutInRequest saved = a;
    g_BtlCutInList.requests.clear();
    g_BtlCutInList.drawerWords = {};
    held.name = "changed";
    g_BtlCutInIndex = -1;
    // A record one byte short is turned down before anything changes: the list stays empty and the
    // held request keeps its changed name.
    EXPECT_EQ(BtlCutInList_LoadRecord(g_BtlCutInList, bytes.data(), size - 1), 0u);
    EXPECT_TRUE(g_BtlCutInList.requests.empty());
    EXPECT_EQ(held.name, "changed");
    ASSERT_EQ(BtlCutInList_LoadRecord(g_BtlCutInList, bytes.data(), size), size);
    ASSERT_EQ(g_BtlCutInList.requests.size(), 1u);
    const BtlCutInRequest& loaded = g_BtlCutInList.requests[0];
    EXPECT_EQ(loaded.name, "A");
    EXPECT_EQ(loaded.serial, saved.serial);
    EXPECT_EQ(loaded.remaining, saved.remaining);
    // Compared exactly, not approximately: the float has to come back unaltered.
    EXPECT_EQ(loaded.alpha, saved.alpha);
    EXPECT_EQ(held.name, "Held");
    EXPECT_EQ(g_BtlCutInIndex, 0);
    std::vector<uint8_t> again(size);
    ASSERT_EQ(BtlCutInList_SaveRecord(g_BtlCutInList, again.data(), again.size()), size);
    EXPECT_EQ(again, bytes);

    // A request count no list holds is refused.
    bytes[4] = 0x7F;
    EXPECT_EQ(BtlCutInList_LoadRecord(g_BtlCutInList, bytes.data(), size), 0u);
}

}  // namespace

namespace {

// Runs the natives as scripts of a fighter. The counter goes back to 0 after each test because the
// tests check serial numbers.
class CutInNativesTest : public EffectNativesTest {
protected:
    void TearDown() override {
        g_BtlCutInList.requests.clear();
        g_BtlCutInSerial = 0;
        EffectNativesTest::TearDown();
    }
};

TEST_F(CutInNativesTest, ScriptsQueueAndCutShortTheirSidesCutIns) {
    PLAYER_DATA& me = TestFighter(0, 1);
    struct Case {
        const char* args;
        std::array<int32_t, 3> lengths;
        const char* name;
        int32_t phase;
        int32_t param;
        int32_t mode;
    };
    const Case cases[] = {
        {"time = [10, 20, 30], cutin_mv = \"Mv_Super\"", {10, 20, 30}, "Mv_Super", kCutInFadeIn, 1, 0},
        {"time = 40, erasetype = 3, bgtype = 1", {0, 40, 0}, "Mv_CutinGrp", kCutInHold, 3, 1},
        {"", {6, 60, 6}, "Mv_CutinGrp", kCutInFadeIn, 1, 0},
    };
    // An array gives the three phase lengths, a single number the hold alone, and no time the
    // defaults of 6, 60 and 6. With 40 the fade-in is empty, so the request is already in its
    // hold.
    for (const Case& c : cases) {
        g_BtlCutInList.requests.clear();
        EXPECT_EQ(RunAs(me, std::string("result <- ::BMvEff.CutInProc_Set({ ") + c.args + " });"), 1) << c.args;
        ASSERT_EQ(g_BtlCutInList.requests.size(), 1u) << c.args;
        const BtlCutInRequest& r = g_BtlCutInList.requests[0];
        EXPECT_EQ(r.phaseLength, c.lengths) << c.args;
        EXPECT_EQ(r.name, c.name);
        // The fighter sits in slot 0 on side 1, so this shows that the request takes the side and
        // not the slot.
        EXPECT_EQ(r.side, 1);
        EXPECT_EQ(r.phase, c.phase) << c.args;
        EXPECT_EQ(r.param, c.param) << c.args;
        EXPECT_EQ(r.mode, c.mode) << c.args;
        EXPECT_EQ(r.doneFlag, 0);
    }
    // Clearing the list does not rewind the counter: the three cases took 0, 1 and 2.
    EXPECT_EQ(g_BtlCutInList.requests[0].serial, 2);

    // Erasing: the hold of this side fades out over at most 30 frames, the
    // fade-in ends now, and the other side's request runs on.
    g_BtlCutInList.requests.clear();
    // The first request starts in its hold, the second in a fade-in of 8 frames. A copy of the
    // second is then moved to side 0 to stand for the opponent's.
    RunAs(me, "::BMvEff.CutInProc_Set({ time = [0, 50, 90] }); ::BMvEff.CutInProc_Set({ time = [8, 50, 9] });");
    g_BtlCutInList.requests.push_back(g_BtlCutInList.requests[1]);
    g_BtlCutInList.requests[2].side = 0;
    RunAs(me, "::BMvEff.CutInProc_Erase({});");
    // The script asked for a fade-out of 90 frames, which the erase cuts to 30.
    EXPECT_EQ(g_BtlCutInList.requests[0].phaseLength[kCutInFadeOut], 30);
    EXPECT_EQ(g_BtlCutInList.requests[1].remaining, 0);
    EXPECT_EQ(g_BtlCutInList.requests[2].remaining, 8);
}

}  // namespace

namespace {

// The slots are at namespace scope because the drawer's callbacks capture nothing and hand out
// pointers to them.
BtlCutInRequest g_testFadeSlots[3];
bool g_testFadeRender = false;

class FadeNativesTest : public CutInNativesTest {
protected:
    void SetUp() override {
        CutInNativesTest::SetUp();
        // A default request counts as done, which is how the tests below recognise a slot no call
        // has filled.
        for (BtlCutInRequest& slot : g_testFadeSlots) slot = BtlCutInRequest{};
        BtlCutInDrawerServices drawer;
        // The index is not checked here, so the natives have to reject a kind outside 0..2 before
        // asking for a slot.
        drawer.fadeSlot = [](int32_t kind) { return &g_testFadeSlots[kind]; };
        drawer.setFadeRenderFlag = [](bool on) { g_testFadeRender = on; };
        BtlCutInDrawer_SetServices(drawer);
    }
    void TearDown() override {
        // The drawer services are global and would otherwise stay installed for later tests.
        BtlCutInDrawer_SetServices({});
        CutInNativesTest::TearDown();
    }
};

TEST_F(FadeNativesTest, FadesFillTheirSlotAndEveryCallTakesASerialNumber) {
    PLAYER_DATA& me = TestFighter(0, 1);
    RunAs(me, "result <- ::BMvEff.FadeProc_Set({ type = 1, color = 0xFF102030, time = 30 });");
    const BtlCutInRequest& held = g_testFadeSlots[1];
    EXPECT_EQ(held.phaseLength, (std::array<int32_t, 3>{0, 30, 0}));  // a number: the hold alone
    EXPECT_EQ(held.phase, kCutInHold);
    EXPECT_EQ(held.remaining, 30);
    EXPECT_EQ(held.color, 0xFF102030u);
    EXPECT_EQ(held.side, 1);
    EXPECT_EQ(held.doneFlag, 0);
    EXPECT_EQ(g_testFadeSlots[0].doneFlag, 1);

    RunAs(me, "::BMvEff.FadeProc_Set({ type = 0, time = [5, 10, 20] }); ::BMvEff.FadeProc_SetRenderFlag(3);");
    EXPECT_EQ(g_testFadeSlots[0].phase, kCutInFadeIn);
    EXPECT_TRUE(g_testFadeRender);

    // Erasing: a hold fades out over at most 30 frames, another phase ends
    // now; a kind outside 0..2 changes nothing but still takes a number.
    g_testFadeSlots[1].phaseLength[kCutInFadeOut] = 90;
    // Slot 1 gets a long fade-out first, so that an erase reaching it by mistake would show as 30
    // instead of 90.
    const int32_t serial = g_BtlCutInSerial;
    RunAs(me, "::BMvEff.FadeProc_Erase({ type = 5 }); ::BMvEff.FadeProc_Set(0);");
    // Both calls are useless, one for its kind and one for passing a number instead of a table,
    // yet each moves the counter on by one.
    EXPECT_EQ(g_BtlCutInSerial, serial + 2);
    EXPECT_EQ(g_testFadeSlots[1].phaseLength[kCutInFadeOut], 90);
    RunAs(me, "::BMvEff.FadeProc_Erase({ type = 1 }); ::BMvEff.FadeProc_Erase({ type = 0 });");
    EXPECT_EQ(g_testFadeSlots[1].phaseLength[kCutInFadeOut], 30);
    // Slot 0 was still in its fade-in of 5 frames, so it is ended on the spot and not faded out.
    EXPECT_EQ(g_testFadeSlots[0].remaining, 0);

    // Without a drawer there are no slots.
    BtlCutInDrawer_SetServices({});
    // The call still returns 1 with no slot to fill, so a script cannot tell from the result
    // whether a fade began.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.FadeProc_Set({ type = 2, time = 9 });"), 1);
    EXPECT_EQ(g_testFadeSlots[2].doneFlag, 1);
    // Here the result depends on the argument: 0 for a plain number, 1 for a table.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.CutInProc_SetResourceView(1);"), 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.CutInProc_SetResourceView({ mode = 0 });"), 1);
}

}  // namespace
