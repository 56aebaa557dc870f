// The notice, cockpit, combo display, message, music and stage natives with
// a HUD in the test: a cockpit, stage words, notices and message objects
// that record what the natives asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/natives/gauge_natives.h"
#include "chara/natives/hud_natives.h"
#include "chara/natives/pc_string.h"
#include "chara/objects/battle_talk.h"
#include "effect_natives_fixture.h"
#include "se_lists_fixture.h"

namespace {

// The service lambdas capture nothing, so what they record has to live in these file-level
// variables. SetUp resets them, which keeps one test's records out of the next.
BtlCockpitLayer g_cockpit;
bool g_hasCockpit = false;
BtlStageWords g_stage;
uint32_t g_stageColour = 0;
BtlComboDisplay g_combo[2];
std::vector<std::string> g_notices;
int32_t g_suppressed = 0;

BtlHudNativeServices TestHud() {
    BtlHudNativeServices s;
    // Notices go into one list as side and text, for example "1:Reversal", or "1:hit10" for a hit
    // notice of kind 10, so a single comparison checks side, content and order.
    s.addNotice = [](int32_t side, const char* text) { g_notices.push_back(std::to_string(side) + ":" + text); };
    s.startHitNotice = [](int32_t side, int32_t kind) { g_notices.push_back(std::to_string(side) + ":hit" + std::to_string(kind)); };
    s.cockpit = []() { return g_hasCockpit ? &g_cockpit : nullptr; };
    s.stageNo = []() { return 7; };
    s.stageWords = []() { return &g_stage; };
    s.setStageColour = [](uint32_t colour) { g_stageColour = colour; };
    s.messageFollow = [](BtlTalk& m, CHARA_DATA* speaker) { m.anchor = speaker; };
    // Time and kind are stored in duration and flags, where the message test reads them back.
    s.messageShow = [](BtlTalk& m, const BtlMessageShow& show) {
        BtlTalk_SetText(m, show.text, 0);
        m.duration = show.time;
        m.flags = show.kind;
    };
    // The real clear function is used here, so a cleared message ends up with empty text and a
    // duration of 0.
    s.messageClear = BtlTalk_ClearState;
    s.soundSuppressed = []() { return g_suppressed; };
    return s;
}

class HudNativesTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        g_cockpit = {};
        g_hasCockpit = false;
        g_stage = {};
        g_stageColour = 0;
        g_combo[0] = g_combo[1] = {};
        g_notices.clear();
        g_suppressed = 0;
        BtlHudNatives_SetServices(TestHud());
        BtlGaugeNativeServices gauges;
        gauges.comboDisplay = [](int32_t side) { return &g_combo[side]; };
        BtlGaugeNatives_SetServices(gauges);
        // With elements 0 to 131, a list of 132 is the shortest that contains that sound.
        AddSilentSeLists({"normal_se", "1"}, 132);  // the counter sound is element 131
        // The natives are called on the effect, but the message objects, the side and the sounds
        // are those of the fighter it belongs to. That is why the expected entries start with
        // "1:".
        me = &TestFighter(1, 1);
        effect = &TestEffect(0, *me);
        me->messageList = &talk;
        me->messageCodeList = std::make_unique<CBtlPcString>();
    }
    void TearDown() override {
        // talk is a member of this fixture, so the fighter has to let go of it before the fixture
        // is destroyed.
        me->messageList = nullptr;
        me->messageCodeList.reset();
        DropSeLists();
        BtlHudNatives_SetServices({});
        BtlGaugeNatives_SetServices({});
        EffectNativesTest::TearDown();
    }
    int32_t Call(const std::string& call) { return RunAs(*effect, "result <- ::BMvEff." + call + ";"); }

    PLAYER_DATA* me = nullptr;
    PL_EFFECT* effect = nullptr;
    BtlTalk talk;
};

TEST_F(HudNativesTest, MessagesResolveCodesClearAndSound) {
    me->messageCodeList->SetAt(0, "hello");
    me->messageCodeList->SetAt(1, "again");
    struct Case {
        const char* call;
        std::string text;
        int32_t time, kind;
        std::vector<std::string> sounds;
    };
    // A text of "@C" and a number is looked up in the fighter's messageCodeList, which has entries
    // 0 and 1, so "@C1" gives "again" and "@C2" gives nothing. The last argument picks a sound: 4
    // queues "1:4" and -1 queues none. A time of -1 clears the message instead of showing it. Only
    // the Battle variant reports kind 3.
    const Case cases[] = {
        {"Chara_SetMessage(0, 0, \"@C2\", 60, -1)", "", 60, 0, {}},  // past the list's end: empty
        {"Chara_SetMessage(0, 0, \"@C1\", 30, 4)", "again", 30, 0, {"1:4"}},
        {"Chara_SetMessageBattle(5, 5, \"hi\", 10, -1)", "hi", 10, 3, {}},
        {"Chara_SetMessagePC(0, 0, \"@C-1\", 10, -1)", "", 10, 0, {}},  // a negative code: no string
        {"Chara_SetMessage(0, 0, \"@Cx\", 10, -1)", "", 10, 0, {}},     // no number: no string
        {"Chara_SetMessage(0, 0, \"@C0\", 10, -1)", "hello", 10, 0, {}},
        {"Chara_SetMessage(0, 0, \"x\", -1, 2)", "", 0, 0, {"1:2"}},  // cleared, and still a sound
    };
    for (const Case& c : cases) {
        SoundEffect_GetManager().ClearPending();
        // Stale text, time and anchor are put in first, so a call that did nothing could not pass.
        BtlTalk_SetText(talk, "before", 0);
        talk.duration = 99;
        talk.anchor = me;
        EXPECT_EQ(Call(c.call), 1) << c.call;
        EXPECT_EQ(std::string(talk.text), c.text) << c.call;
        EXPECT_EQ(talk.duration, c.time) << c.call;
        EXPECT_EQ(talk.flags, c.kind) << c.call;
        EXPECT_EQ(talk.anchor, nullptr) << c.call;  // detached first
        EXPECT_EQ(QueuedSe(), c.sounds) << c.call;
    }
    // While frames are stepped again, no sound.
    SoundEffect_GetManager().ClearPending();
    g_suppressed = 1;
    // The same call queued "1:2" in the last row above, so only the suppression explains the empty
    // queue.
    Call("Chara_SetMessage(0, 0, \"x\", -1, 2)");
    EXPECT_TRUE(QueuedSe().empty());
    EXPECT_EQ(Call("Chara_JoinMessage(1)"), 1);
    // The message is attached to the fighter, not to the effect that made the call.
    EXPECT_EQ(talk.anchor, me);
    me->messageCodeList.reset();  // a fighter without character strings
    Call("Chara_SetMessage(0, 0, \"@C0\", 5, -1)");
    EXPECT_STREQ(talk.text, "");
    me->messageList = nullptr;
    EXPECT_EQ(Call("Chara_SetMessage(0, 0, \"x\", 5, -1)"), 0);  // no message object
}

TEST_F(HudNativesTest, TheCockpitViewAndLayer) {
    EXPECT_EQ(Call("Cockpit_SetView({ mode = 1 })"), 0);  // no cockpit
    g_hasCockpit = true;
    // The columns are mode, expected view and expected result. The rows share one cockpit, so
    // their order matters: the unknown mode 7 follows mode 2 and leaves view 2, and the unknown
    // mode 9 follows mode 1 and leaves view 0. The result is then the mode still in effect, 2 and
    // 1.
    const std::array<int32_t, 3> cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 2, 2}, {7, 2, 2}, {1, 0, 1}, {9, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call("Cockpit_SetView({ mode = " + std::to_string(c[0]) + " })"), c[2]) << c[0];
        EXPECT_EQ(g_cockpit.view, c[1]) << c[0];
    }
    Call("Cockpit_SetPrioU(1)");
    EXPECT_EQ(g_cockpit.priority, 706);
    Call("Cockpit_SetPrioU(0)");
    EXPECT_EQ(g_cockpit.priority, 320);
}

TEST_F(HudNativesTest, ComboRatesNoticesStageAndMusic) {
    // Index 1 is the display for the calling fighter's side.
    BtlComboDisplay& combo = g_combo[1];
    combo.active = 1;
    EXPECT_EQ(Call("ComboView_Set({ val = 0 })"), 100);  // only reports; an unset rate is 100
    EXPECT_EQ(Call("ComboView_Set({ val = 50 })"), 50);
    // Type 2 takes 60 off the rate of 50, and the -10 is raised to 1. lastValue still keeps the 60
    // as it was passed.
    EXPECT_EQ(Call("ComboView_Set({ val = 60, type = 2 })"), 1);  // never below 1
    EXPECT_EQ(combo.lastValue, 60);
    combo.rate = 80;
    // Type 3 yields the 30 itself, neither 80 less 30 nor 30 percent of 80.
    EXPECT_EQ(Call("ComboView_Set({ val = 30, type = 3 })"), 30);
    combo.active = 0;
    // With the display inactive the answer is 100 again, whatever rate was stored before.
    EXPECT_EQ(Call("ComboView_Set({ val = 50 })"), 100);

    Call("AttackInfoString_Set({ word = \"Reversal\" })");
    Call("SetPunishAnnounce()");
    Call("SetCounterAnnounce()");
    EXPECT_EQ(g_notices, (std::vector<std::string>{"1:Reversal", "1:hit10", "1:hit1"}));
    // Three notices but one sound: the word and the punish notice are silent.
    EXPECT_EQ(QueuedSe(), std::vector<std::string>{"normal_se:131"});
    SoundEffect_GetManager().ClearPending();
    me->koFlag = 1;
    Call("SetCounterAnnounce()");
    EXPECT_TRUE(QueuedSe().empty());  // no counter sound once a fighter is down

    Call("SetBgPrioEx({ val = 12 })");
    // The type picks the slot: without it the value lands in bgPrio[1], with type 1 in bgPrio[2].
    // The different values show that the second call leaves the first slot alone.
    Call("SetBgPrioEx({ val = 4, type = 1 })");
    Call("SetBgColor({ color = 0xFF112233 })");
    EXPECT_EQ(g_stage.bgPrio[1], 12);
    EXPECT_EQ(g_stage.bgPrio[2], 4);
    // This colour has its top bit set, so the check also covers a value that would be negative as
    // a signed 32-bit integer.
    EXPECT_EQ(g_stageColour, 0xFF112233u);
    EXPECT_EQ(Call("BG_GetNum()"), 7);
    Call("BGM_Set({ num = 0 })");  // nothing to play
    me->seType = 3;
    EXPECT_EQ(Call("GetSeType()"), 3);
}

}  // namespace
