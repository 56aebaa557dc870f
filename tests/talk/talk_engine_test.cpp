// The talk engine: one engine behind every talk start, the kind rules, the
// state machine's waits and controls, the engine's operations, the script
// set, and whole talks from their first frame to their finishing one.
#include "talk_engine_fixture.h"

#include <cstring>
#include <vector>

#include "files/disk_path.h"
#include "support/log_capture.h"
#include "talk/talk_keys.h"

namespace {

// Checks the talk engine from single operations up to whole talks. Most tests call the fixture's
// Begin, which writes a script, starts the one shared engine on it and steps two frames, so that
// loading is over and the first page is reached; they then press keys frame by frame and read the
// engine's state. Others set the engine's fields and call one operation directly, without a frame.
// The message options are global and are set before Begin, because the first page is already shown
// when it returns. A reference to the engine holds across Talk_Start but not past Talk_Release.
TEST_F(TalkEngineTest, EveryStartReusesTheOneEngineAndLeavesNothingOfTheTalkBefore) {
    TalkEngine& first = Begin("Hello\\k");
    game.WritePng("BattleRes/talk/st_bg/room.png", 4, 4);
    ASSERT_TRUE(first.background.LoadTexture("BattleRes/talk/st_bg/room"));
    ASSERT_GT(first.BufferSize(), 0u);

    Talk_Start(0);
    EXPECT_EQ(Talk_Engine(), &first) << "the engine is kept between talks";
    EXPECT_FALSE(first.background.HasTexture());
    EXPECT_EQ(first.BufferSize(), 0u);
    EXPECT_EQ(first.state, kTalkIdle);
    EXPECT_FALSE(first.companion.loaded);

    Talk_Release();
    EXPECT_EQ(Talk_Engine(), nullptr);
    EXPECT_EQ(Talk_Update(), 0);
    EXPECT_EQ(Talk_IsLoadError(), 0);
    // An engine whose loader never ran goes without a join.
    Talk_Start(0);
    Talk_Release();
    EXPECT_EQ(Talk_Engine(), nullptr);
}

// The kind comes from the code and, for code 9, from the script's name as well. Code 9 alone gives
// 0x200; a talk name ending in _90 or _95 adds 0x4, making 0x204, and a br_ name adds 0x8 instead.
// The _80 names add 0x10000 on top. A number after _90 counts with two digits, as in _90_07, while
// _90_7 leaves the bare 0x200. Code 42 falls back to the flags of code 0.
TEST_F(TalkEngineTest, KindCodesAndScriptNamesGiveTheirFlagsAndEndingRecords) {
    struct Case {
        const char* path;
        int32_t code;
        uint32_t flags;
        int32_t endingFlag;  // -1: nothing recorded
        bool lastTalk;
    };
    const Case cases[] = {
        {"x/talk_a_95.txt", 9, 0x204, 1, true},
        {"x/talk_a_90.txt", 9, 0x204, 1, false},
        {"x/talk_a_90_07.txt", 9, 0x204, 1, false},
        {"x/talk_a_80.txt", 9, 0x10204, 0, false},
        {"x/br_talk_a_80.txt", 9, 0x10208, -1, false},
        {"x/br_talk_a_95.txt", 9, 0x208, -1, false},
        {"x/talk_a_90_7.txt", 9, 0x200, -1, false},
        {"", 0, 0x1, -1, false},
        {"", 1, 0x10, -1, false},
        {"", 4, 0x10004, -1, false},
        {"", 8, 0x100, -1, false},
        {"", 42, 0x1, -1, false},
    };
    TalkServices services;
    services.category = [] { return 0; };
    // Differs from the category's 0, so the checks below would notice the two being swapped in the
    // ending record.
    services.character = [] { return 1; };
    Talk_SetServices(services);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " code " + std::to_string(c.code));
        // A fresh start for each case: the cases with no record expect -1, although earlier ones
        // have recorded an ending in the same engine.
        Talk_Start(0);
        TalkEngine& engine = *Talk_Engine();
        engine.SetTalkKind(c.path, c.code);
        EXPECT_EQ(engine.kindFlags, c.flags);
        EXPECT_EQ(engine.lastTalk, c.lastTalk);
        if (c.endingFlag < 0) {
            EXPECT_EQ(engine.endingCategory, -1);
        } else {
            EXPECT_EQ(engine.endingCategory, 0);
            EXPECT_EQ(engine.endingFlag, c.endingFlag);
            EXPECT_EQ(engine.endingCharacter, 1);
        }
    }
}

// Needs no engine, so it runs without the fixture. The bound is exclusive: 56 is a talk scene and
// 55 is not. Scene 20 stands apart with -1, so a caller that tests only for nonzero would count it
// in.
TEST(TalkSceneTest, TalkScenesAreTheTalksOwnAndThoseAbove55) {
    const std::pair<int32_t, int32_t> cases[] = {{20, -1}, {43, 1}, {47, 1}, {48, 1},
                                                 {56, 1},  {55, 0}, {46, 0}, {15, 0}};
    for (const auto& [scene, kind] : cases) EXPECT_EQ(Talk_IsTalkScene(scene), kind) << scene;
}

TEST_F(TalkEngineTest, APageShowsStepByStepOrWholeAndAdvanceCompletesIt) {
    // Speed 1: whole on the frame it is shown, and the key wait at once.
    g_TalkMessageOptions.speed = 1;
    TalkEngine& whole = Begin("A long first page of text\\kSecond\\e");
    EXPECT_EQ(whole.state, kTalkKeyWait);
    EXPECT_EQ(whole.revealed, whole.fullLength);
    // The page has 25 characters, so a length over 100 shows that the reveal is not counted in
    // characters.
    EXPECT_GT(whole.fullLength, 100);

    g_TalkMessageOptions.speed = 0;
    // With 0 the talk begins in automatic mode. The setting is shared with the engine, which
    // writes 1 back when the key press ends that mode.
    g_TalkMessageOptions.autoSetting = 0;
    TalkEngine& stepped = Begin("A long first page of text\\kSecond\\e");
    EXPECT_TRUE(stepped.autoMode);
    EXPECT_EQ(stepped.state, kTalkShow);
    EXPECT_LT(stepped.revealed, stepped.fullLength);
    // One press completes the page and reaches the key wait in the same frame; it does not also
    // send the page on, so the second page needs another press.
    Frame({kTalkKeyAdvance});
    EXPECT_EQ(stepped.revealed, stepped.fullLength);
    EXPECT_FALSE(stepped.autoMode) << "advance during the reveal ends automatic sending";
    EXPECT_EQ(g_TalkMessageOptions.autoSetting, 1);
    EXPECT_EQ(stepped.state, kTalkKeyWait);
}

TEST_F(TalkEngineTest, SkipModeAdvancesEveryThirdFrameUntilAKeyEndsIt) {
    g_TalkMessageOptions.speed = 1;
    TalkEngine& engine = Begin("1\\k2\\k3\\k4\\k5\\k6\\k7\\k8\\k9\\k\\e");
    Frame({kTalkKeySkip});
    EXPECT_TRUE(engine.skipMode);
    std::vector<int32_t> advancedOn;
    // The read offset moves when the engine reads on in the script, so a change between two frames
    // marks an advance. It is taken after the frame of the skip key, which makes the next frame
    // number 1.
    int32_t lastTextPos = engine.draw.ReadOffset();
    for (int32_t frame = 1; frame <= 9; ++frame) {
        Frame();
        if (engine.draw.ReadOffset() != uint32_t(lastTextPos)) advancedOn.push_back(frame);
        lastTextPos = engine.draw.ReadOffset();
    }
    EXPECT_EQ(advancedOn, (std::vector<int32_t>{3, 6, 9}));
    // Skip mode is set by hand before each key, so each is tested from the same condition. The
    // skip key itself ends the mode too, which makes it a toggle.
    for (const int32_t key : {int32_t(kTalkKeyAdvance), int32_t(kTalkKeyCancel), int32_t(kTalkKeySkip)}) {
        engine.skipMode = true;
        Frame({key});
        EXPECT_FALSE(engine.skipMode) << "key " << key;
    }
}

TEST_F(TalkEngineTest, WaitsTakeTheirChannelsAndTheirLengths) {
    // A script with nothing but a key wait gives a loaded engine whose stop fields the test can
    // overwrite.
    TalkEngine& engine = Begin("\\k");
    struct Case {
        int32_t code, arg1, arg2;
        int32_t state, arg, limit;
    };
    // Each row gives the stop's code and two arguments, then the state, argument and limit
    // expected from them. The voice wait keeps its channel 2, while the music wait turns 5 into 0
    // and the sound wait turns -1 into 0. For a frame wait the second argument is the length: 7
    // means 7 frames, 0 means 120, and -1, -2 and -3 stand for 60, 180 and 240.
    const Case cases[] = {
        {kTalkStopWaitMusic, 5, 0, kTalkWaitMusic, 0, 0},
        {kTalkStopWaitVoice, 2, 0, kTalkWaitVoice, 2, 0},
        {kTalkStopWaitSound, -1, 0, kTalkWaitSound, 0, 0},
        {kTalkStopWaitFrames, 0, 0, kTalkTimedWait, 0, 120},
        {kTalkStopWaitFrames, 0, -1, kTalkTimedWait, 0, 60},
        {kTalkStopWaitFrames, 0, -2, kTalkTimedWait, 0, 180},
        {kTalkStopWaitFrames, 1, -3, kTalkTimedWait, 1, 240},
        {kTalkStopWaitFrames, 0, 7, kTalkTimedWait, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.arg1) + " " + std::to_string(c.arg2));
        engine.stopCode = c.code;
        engine.stopArg = c.arg1;
        engine.stopArg2 = c.arg2;
        // Called without stepping a frame, so the wait is entered but has not begun to run out
        // when it is checked.
        engine.ActOnStop();
        EXPECT_EQ(engine.state, c.state);
        EXPECT_EQ(engine.stopArg, c.arg);
        if (c.state == kTalkTimedWait) {
            EXPECT_EQ(engine.waitLimit, c.limit);
        }
    }
}

TEST_F(TalkEngineTest, ATimedWaitOf0Lasts120Frames) {
    TalkEngine& engine = Begin("A\\w<0>B\\e");
    ASSERT_EQ(engine.state, kTalkShow);
    ASSERT_TRUE(FramesUntil(kTalkTimedWait, 10));
    // The frame that entered the wait is its first.
    int32_t frames = 1;
    // The limit of 500 keeps a wait that does not end from hanging the test. The frame that leaves
    // the wait is counted too, so the loop turns 119 times after the entering frame.
    while (engine.state == kTalkTimedWait && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 120);
}

TEST_F(TalkEngineTest, TheEndOfAPlainTalkFadesOut40FramesAndAnUnknownKindEndsAtOnce) {
    g_TalkMessageOptions.speed = 1;
    TalkEngine& plain = Begin("Bye\\e", kTalkKindPlain);
    EXPECT_EQ(plain.state, kTalkFinishing);
    EXPECT_TRUE(FrameFade_IsActive(&plain.sceneFade.fade));
    EXPECT_EQ(plain.sceneFade.layer, kTalkSceneFadeLayer);
    EXPECT_EQ(plain.sceneFade.fade.totalFrames, 40);
    // The fade runs from start to start plus range, so it ends at 255.
    EXPECT_EQ(plain.sceneFade.fade.start + plain.sceneFade.fade.range, 255);
    // The frame that began the fade is its first.
    int32_t frames = 1;
    while (Talk_Update() == 0 && frames < 100) ++frames;
    // One for the frame that began the fade and one for each Talk_Update that answered 0, 39 of
    // them. The call that answers 1 ends the loop uncounted.
    EXPECT_EQ(frames, 40);

    // Flags of 0 name no kind, so the talk has no closing fade and is finished by the time Begin
    // returns. Other tests here use this to reach kTalkFinished directly.
    TalkEngine& none = Begin("Bye\\e", 0);
    EXPECT_EQ(none.state, kTalkFinished);
    EXPECT_FALSE(FrameFade_IsActive(&none.sceneFade.fade));
}

TEST_F(TalkEngineTest, TheCompanionsWaitHoldsWhileItAnswers1AndATalkWithoutOneGoesOn) {
    g_TalkMessageOptions.speed = 1;
    struct Case {
        const char* what;
        const char* companion;  // null: none
        int32_t frames;         // frames spent in the wait
    };
    // The first companion counts its calls in Talk.n: calls one to three answer 1 and the fourth
    // answers 0, which lets the talk go on. The frames are those stepped after Begin, whose own
    // two are not counted, so 0 means the key wait was reached inside Begin.
    const Case cases[] = {
        {"Wait answers 1 for three calls",
         "Talk <- { n = 0 };\nTalk.Wait <- function(a) { Talk.n += 1; return Talk.n <= 3 ? 1 : 0; };", 3},
        {"Wait answers 0", "Talk <- { Wait = function(a) { return 0; } };", 0},
        {"a companion without Wait", "Talk <- { Update = function() {} };", 0},
        {"no companion", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The companion is found by the talk's own name with _sq before the extension, here next
        // to talk_test_00.txt.
        const std::string companion = "BattleRes/talk/script/test/talk_test_00_sq.txt";
        // Takes away the companion of the case before. The result is ignored because the first
        // case has none to remove.
        std::remove((game.Path() / companion).c_str());
        DiskPath_ForgetListings();
        if (c.companion) WriteScript(companion, c.companion);
        TalkEngine& engine = Begin("\\sqw<2>After\\k\\e");
        EXPECT_EQ(engine.companion.loaded, c.companion != nullptr);
        int32_t frames = 0;
        while (engine.state != kTalkKeyWait && frames < 50) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(engine.state, kTalkKeyWait) << "the wait ended";
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(TalkEngineTest, CallFramesKeepTheirLabelsQuotedAndSystemCommandsOpenAndCloseTheirWindows) {
    TalkEngine& engine = Begin("\\k");
    // A running talk holds a call frame of its own, which would shift the indexes checked below.
    engine.callStack.clear();
    engine.PushCallFrame(nullptr, "L1");
    engine.PushCallFrame("a.txt", "");
    ASSERT_EQ(engine.callStack.size(), 2u);
    // The label is stored in the form in which scripts write it, with the colon and quotes, so it
    // can be searched for as it stands. An empty label stays empty, and a null script becomes an
    // empty string.
    EXPECT_EQ(engine.callStack[0].label, ":\"L1\"");
    EXPECT_EQ(engine.callStack[0].script, "");
    EXPECT_EQ(engine.callStack[1].label, "");
    EXPECT_EQ(engine.callStack[1].script, "a.txt");

    const std::pair<int32_t, std::pair<int32_t, int32_t>> windows[] = {
        {131, {3, 0}}, {100, {0, -1}}, {122, {2, 1}}, {105, {-1, -1}}, {140, {-1, -1}}, {133, {-1, -1}}};
    for (const auto& [command, window] : windows) {
        // Both start at -1, so a -1 in the table means the command left that value alone: 100 sets
        // the kind to 0 but no position, and 105, 133 and 140 set neither.
        engine.windowKind = engine.windowPosition = -1;
        engine.SystemCommand(command);
        EXPECT_EQ(std::make_pair(engine.windowKind, engine.windowPosition), window) << command;
    }
    // The name plate goes with a closing window (10 and 200 close it).
    for (const int32_t close : {10, 200}) {
        // Set again for each command, since the one before has emptied it.
        engine.SetNamePlate("Rio", 0, 0);
        engine.SystemCommand(close);
        EXPECT_EQ(engine.nameText, "") << close;
        EXPECT_EQ(engine.namePlate.steps, 0) << close;
    }
    engine.SystemCommand(1005);
    EXPECT_EQ(engine.kindFlags, 0x20u);
    // The flags are replaced and not added to: the 0x20 of command 1005 is gone after 1000.
    engine.SystemCommand(1000);
    EXPECT_EQ(engine.kindFlags, 0x1u);
}

TEST_F(TalkEngineTest, NoticesShowTheirTextAndScriptFormatsAreNeverFormatStrings) {
    TalkEngine& engine = Begin("\\k");
    engine.SetNoticeDebug();
    EXPECT_EQ(engine.noticeText, "[deb]");
    EXPECT_EQ(engine.noticeState, 1);
    engine.SetNoticeNumber(42);
    EXPECT_EQ(engine.noticeText, "42");
    // Only the first %d is replaced, by 7; the %n, the %s and the second %d stay in the notice as
    // plain text. The debug format below treats its first %s the same way.
    engine.numberFormat = "%n%s x%d pts %d";
    engine.SetNoticeNumber(7);
    EXPECT_EQ(engine.noticeText, "%n%s x7 pts %d");
    engine.debugFormat = "<%s> %x";
    engine.SetNoticeDebug();
    EXPECT_EQ(engine.noticeText, "<[deb]> %x");
}

TEST_F(TalkEngineTest, TheTextBufferIsTheEnginesOwn) {
    TalkEngine& engine = Begin("Hello\\k");
    // Copied by size and not as a C string, so a zero byte could not cut the comparison short.
    const std::string before(engine.Buffer(), engine.BufferSize());
    char* cursor = nullptr;
    // Preset to values the call must overwrite, so an output left unset fails the checks.
    int32_t used = -1, capacity = 0;
    char* buffer = engine.GetTextBuffer(&cursor, &used, &capacity);
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(used, 0);
    ASSERT_EQ(capacity, kTalkTextBufferBytes);
    // Fills the whole capacity, so the comparison after it would show any overlap with the joined
    // script text.
    std::memset(buffer, 'x', size_t(capacity));
    EXPECT_EQ(std::string(engine.Buffer(), engine.BufferSize()), before);
}

TEST(TalkKeysTest, TheRecorderPressesDecideAndReleasesTheSubButtons) {
    CPadInput pads;
    // There is no fixture to clean up here. The global would be left pointing at a local object,
    // so the old pointer is kept and put back at the end.
    CPadInput* saved = g_MenuPadInput;
    g_MenuPadInput = &pads;
    PadInputLock_Reset();
    pads.pads[0].buttons[8] = kPadHeld | kPadPressed;  // a sub button
    PadState view;
    PadState_GetPad(view, 0, 0);
    TalkKeyRecord record;
    TalkKeys_Update(record, view, false);
    EXPECT_FALSE(record.Pressed(kTalkKeyDecide));
    EXPECT_TRUE(record.Pressed(kTalkKeySub));
    // The view is unchanged and still holds the sub button. The last argument alone presses decide
    // and suppresses the sub keys, held state and count included.
    TalkKeys_Update(record, view, true);
    EXPECT_TRUE(record.Pressed(kTalkKeyDecide));
    EXPECT_TRUE(record.Pressed(kTalkKeyDecideHeld));
    EXPECT_FALSE(record.Pressed(kTalkKeySub));
    EXPECT_FALSE(record.Pressed(kTalkKeySubHeld));
    // A second update in a row raises the count of decide to 2, while the suppressed sub button
    // stays at 0.
    TalkKeys_Update(record, view, true);
    EXPECT_EQ(record.count[kTalkKeyDecide], 2);
    EXPECT_EQ(record.count[kTalkKeySub], 0);
    // Take answers whether the key was pressed and clears the press, so a second reader in the
    // same frame finds nothing.
    EXPECT_TRUE(record.Take(kTalkKeyDecide));
    EXPECT_FALSE(record.Pressed(kTalkKeyDecide)) << "a press acts once";
    g_MenuPadInput = saved;
}

TEST_F(TalkEngineTest, ActorsOutsideTheirSlotsAreLeftAloneAndMovesNeedNoLoad) {
    // Static so that the lambdas can reach it without capturing. It outlives the test body, hence
    // the clear before use.
    static std::vector<std::string> calls;
    calls.clear();
    TalkServices services;
    services.releaseActor = [](int32_t slot) { calls.push_back("release " + std::to_string(slot)); };
    services.placeActor = [](int32_t slot, int32_t x, int32_t y, int32_t facing) {
        calls.push_back("place " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(facing));
    };
    Talk_SetServices(services);
    TalkEngine& engine = Begin("\\k");
    // Starting the talk may have called the services too; only the calls of PlaceActor are to be
    // compared.
    calls.clear();
    // Slots 3 and 11 are refused without a service call, while 5, 6 and 7 are accepted below. The
    // second argument decides what happens: -1 releases the slot, -2 moves what is there at once,
    // and 3 releases the slot and leaves a load pending.
    engine.PlaceActor(3, 0, 1, 2, 1);
    engine.PlaceActor(11, 0, 1, 2, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(engine.actor.pending);
    engine.PlaceActor(5, -1, 1, 2, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"release 5"}));
    EXPECT_FALSE(engine.actor.pending);
    calls.clear();
    engine.PlaceActor(6, -2, 100, 200, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"place 6 100 200 -1"}));
    calls.clear();
    engine.PlaceActor(7, 3, 1, 2, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"release 7"}));
    EXPECT_TRUE(engine.actor.pending);
}

TEST_F(TalkEngineTest, TheScriptSetJoinsEachFileOnceAndRefusesEmptyOnes) {
    TalkEngine& engine = Begin("Main\\k");
    const uint32_t joined = engine.BufferSize();
    // Loading the talk has already joined the sub script, so the next call has to succeed without
    // growing the buffer.
    ASSERT_NE(engine.FindScriptFile(kTalkSubScript), nullptr);
    EXPECT_TRUE(engine.AddScriptFile(kTalkSubScript));
    EXPECT_EQ(engine.BufferSize(), joined) << "a file already joined is not joined again";
    WriteScript("BattleRes/talk/script/test/empty.txt", "");
    EXPECT_FALSE(engine.AddScriptFile("BattleRes/talk/script/test/empty.txt"));
    EXPECT_FALSE(engine.AddScriptFile("BattleRes/talk/script/test/missing.txt"));
    EXPECT_EQ(engine.BufferSize(), joined);
    // Added as b and then a, but the index is ordered by name, so a comes before b. The text keeps
    // the order of joining: b takes the one byte at offset joined, and a starts at joined + 1. The
    // main script has no entry in the index.
    WriteScript("BattleRes/talk/script/test/b.txt", "B");
    WriteScript("BattleRes/talk/script/test/a.txt", "A");
    EXPECT_TRUE(engine.AddScriptFile("BattleRes/talk/script/test/b.txt"));
    EXPECT_TRUE(engine.AddScriptFile("BattleRes/talk/script/test/a.txt"));
    ASSERT_EQ(engine.scriptIndex.size(), 3u);
    EXPECT_EQ(engine.scriptIndex[0].name, "BattleRes/talk/script/sub.txt");
    EXPECT_EQ(engine.scriptIndex[1].name, "BattleRes/talk/script/test/a.txt");
    EXPECT_EQ(engine.FindScriptFile("BattleRes/talk/script/test/a.txt")->offset, joined + 1);
    // The joined text ends in a zero that BufferSize does not count.
    EXPECT_EQ(engine.Buffer()[engine.BufferSize()], 0);
}

TEST_F(TalkEngineTest, ATalkWithoutItsSubScriptEndsInALoadError) {
    std::remove((game.Path() / kTalkSubScript).c_str());
    DiskPath_ForgetListings();
    TalkEngine& engine = Begin("Hello\\k");
    EXPECT_EQ(engine.state, kTalkLoadError);
    EXPECT_EQ(Talk_IsLoadError(), 1);
    // A failed load does not count as finished, so a caller that waits on Talk_Update alone would
    // wait forever; Talk_IsLoadError has to be asked as well.
    EXPECT_EQ(Talk_Update(), 0);
}

// Damaged scripts each get a line naming the file and what is wrong: bytes
// that are no text and lines no page holds end the talk in its load error;
// a tag that is never closed is named and the talk plays what it can; a
// script that jumps to itself ends when the jumps run out.
TEST_F(TalkEngineTest, DamagedScriptsAreNamedInTheLogWithTheReason) {
    g_TalkMessageOptions.speed = 1;
    std::string random(4096, 0);
    uint32_t x = 7;
    // A linear congruential generator from a fixed seed, so the bytes are the same in every run.
    for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
    // The text with a zero in it is built with an explicit length, because the constructor would
    // otherwise stop at the zero. The long line has 2097152 letters, well over the 65536 bytes
    // allowed.
    const struct {
        const char* what;
        std::string text;
        bool loads;
        const char* said;
    } cases[] = {
        {"random bytes", random, false, "is not a talk script: byte "},
        {"a zero in the text", std::string("Hello\0there\\k", 14), false, "is 0x00, which is no text"},
        {"a 2 MB line", std::string(2 << 20, 'a') + "\\k", false, "line 1 is longer than 65536 bytes"},
        {"a tag name without its '@'", "Hello\\@JUNCTION\r\nthere\\k", true, "the tag at line 1 has no closing '@'"},
        {"an item list without its '>'", "Hi\\k\r\n\\@JUMP@<-1,\"a\"", true,
         "the tag at line 2 opens an item list that no '>' closes"},
        {"a tag that jumps to itself", ":\"loop\"\\@IF_GOTO@<0,\"loop\">Never\\k", true,
         "jumps 1024 times without a stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before Begin, since the load already writes its complaints while Begin
        // steps its frames.
        LogCapture log;
        TalkEngine& engine = Begin(c.text, 0);
        for (int32_t i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(engine.state == kTalkLoadError, !c.loads);
        const std::string text = log.Text();
        EXPECT_NE(text.find(std::string("talk: ") + kTestTalk), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
}

TEST_F(TalkEngineTest, UnloadingDuringTheLoadCancelsItsCompletion) {
    WriteScript(kTestTalk, "Hello\\k");
    Talk_Start(0);
    TalkEngine& engine = *Talk_Engine();
    ASSERT_TRUE(engine.SetScriptFile(kTestTalk));
    engine.Begin();
    // A single frame, where Begin steps two: the engine has to be caught while it is still
    // loading.
    Frame();
    ASSERT_EQ(engine.state, kTalkLoading);
    engine.Unload();
    EXPECT_EQ(engine.resourceMode, kTalkResourceNone);
    EXPECT_FALSE(engine.loading);
    Frame();
    EXPECT_EQ(engine.state, kTalkLoading) << "a cancelled load runs no completion";
    EXPECT_EQ(engine.BufferSize(), 0u);
}

// Two key waits answered by presses, a choice (its second entry taken), a
// go-sub into the sub script and back, to the finishing frame.
TEST_F(TalkEngineTest, AWholeTalkRunsFromItsBeginToItsEnd) {
    g_TalkMessageOptions.speed = 1;
    TalkEngine& engine = Begin(
        "First page\\k"
        "Second page\\k"
        "\\@JUNCTION@<2,\"left\",\"right\">"
        "\\@IF_GOTO@<3,\"went_left\",\"went_right\">"
        ":\"went_left\"Left\\e"
        ":\"went_right\"\\@GO_SUB@<\"sub_greet\">Back home\\k\\e",
        0);
    ASSERT_EQ(engine.state, kTalkKeyWait);
    Frame({kTalkKeyAdvance});
    ASSERT_EQ(engine.state, kTalkKeyWait);
    Frame({kTalkKeyAdvance});
    ASSERT_EQ(engine.state, kTalkChoice);
    ASSERT_EQ(engine.choices, (std::vector<std::string>{"left", "right"}));
    // The choice takes no input until its dialog has faded in.
    for (int32_t i = 0; i < kDlgFadeFrames; ++i) Frame();
    // The choice is driven through the pad and not the talk keys, which Frame clears each time.
    // The direction is taken back before the button goes down, so the cursor moves only once.
    pads.pads[0].repeatDir = PadDirWord{6, 6, 0, 0};
    Frame();
    pads.pads[0].repeatDir = PadDirWord{};
    pads.pads[0].buttons[2] = kPadHeld | kPadPressed;
    Frame();
    pads.pads[0].buttons[2] = 0;
    // Counted from 0, so this is "right", and the jump goes to went_right, which calls sub_greet
    // in the sub script.
    EXPECT_EQ(engine.chosen, 1);
    ASSERT_EQ(engine.state, kTalkKeyWait) << "the sub script's page waits";
    EXPECT_EQ(engine.callStack.size(), 2u);
    Frame({kTalkKeyAdvance});
    ASSERT_EQ(engine.state, kTalkKeyWait) << "back home";
    // The return has dropped the sub script's call frame, and the talk went on behind the go-sub
    // tag.
    EXPECT_EQ(engine.callStack.size(), 1u);
    Frame({kTalkKeyAdvance});
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_EQ(Talk_Update(), 1);
}

TEST_F(TalkEngineTest, AGoSubToAMissingLabelGoesOnInTheCallersScript) {
    g_TalkMessageOptions.speed = 1;
    TalkEngine& engine = Begin("\\@GO_SUB@<\"nowhere\">Still here\\k\\e", 0);
    EXPECT_EQ(engine.state, kTalkKeyWait);
    // The failed go-sub leaves no second call frame behind, so the script reads on after the tag
    // as if it were not there.
    ASSERT_EQ(engine.callStack.size(), 1u);
    EXPECT_EQ(engine.callStack[0].resume, 0u);
    EXPECT_EQ(engine.page.widths.size(), 1u);
}

TEST_F(TalkEngineTest, ArcadeTalksTryTheirSecondScriptAndAStageWithoutAValueTakesThePlainOne) {
    // Static so that the lambda can read it; each case sets it before its start.
    static int32_t talkValue = -1;
    TalkServices services;
    services.talkPrefix = [](int32_t, const char** prefix) {
        *prefix = "";
        return 1;
    };
    services.category = [] { return 0; };
    services.characterName = [] { return std::string("rio"); };
    services.stagePosition = [] { return 2; };
    services.stageTalkValue = [] { return talkValue; };
    services.routeVariant = [] { return -1; };
    Talk_SetServices(services);
    struct Case {
        const char* what;
        std::vector<const char*> files;
        int32_t value;
        int32_t (*start)();
        const char* played;  // null: none
    };
    const auto start40 = [] { return Talk_StartArcadeTalk40(0); };
    const auto start60 = [] { return Talk_StartArcadeTalk60(0, 2); };
    const auto start61 = [] { return Talk_StartArcadeTalk60(0, 1); };
    // The stage position is 2. Talk 40 looks for 2 + 1, so _40_03, and talk 60 adds its argument,
    // so 2 + 2 gives _60_04. Without that file, 41 or 61 is tried with the stage's value: 5 gives
    // _41_05, and -1 gives the plain _41. In the first case both files exist and talk 40 wins.
    const Case cases[] = {
        {"talk 40 of the stage", {"talk_rio_40_03.txt", "talk_rio_41_05.txt"}, 5, start40, "talk_rio_40_03.txt"},
        {"talk 41 of the stage value", {"talk_rio_41_05.txt"}, 5, start40, "talk_rio_41_05.txt"},
        {"talk 41 without a value", {"talk_rio_41.txt"}, -1, start40, "talk_rio_41.txt"},
        {"talk 60 with the offset", {"talk_rio_60_04.txt"}, -1, start60, "talk_rio_60_04.txt"},
        {"talk 61 of the stage value", {"talk_rio_61_05.txt"}, 5, start61, "talk_rio_61_05.txt"},
        {"no script", {}, 5, start61, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a script of an earlier case cannot be found by a later
        // one.
        TempGameFolder folder;
        for (const char* file : c.files) Write(folder, std::string("BattleRes/talk/script/rio/") + file, "Hi\\e");
        talkValue = c.value;
        EXPECT_EQ(c.start(), c.played ? 1 : 0);
        if (!c.played) {
            // The case before left an engine behind, so a start that finds no script also releases
            // the old one.
            EXPECT_EQ(Talk_Engine(), nullptr);
            continue;
        }
        ASSERT_NE(Talk_Engine(), nullptr);
        EXPECT_EQ(std::string(Talk_Engine()->scriptPath), std::string("BattleRes/talk/script/rio/") + c.played);
        // The start only prepares the talk; no frame has been stepped yet.
        EXPECT_EQ(Talk_Engine()->state, kTalkBegin);
    }
    // The folders of the cases are gone by now, so the fixture's own is made current again.
    game.Use();
}

}  // namespace
