// The talk engine on the recording device: the test font in the message
// slot, a game folder of the test's own with the speaker table and
// "sub.txt", menu pads the test presses, and loaders waited for at their
// first poll so that a talk's frames never depend on the loader's speed.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "files/dx_file.h"
#include "gfx/bm_font.h"
#include "gfx/fonts/font_test_support.h"
#include "gfx/gfx_fixture.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "scene/scene_resource_thread.h"
#include "script/scene_vm.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_services.h"
#include "talk_test_font.h"

constexpr const char* kTestTalk = "BattleRes/talk/script/test/talk_test_00.txt";

class TalkEngineTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        game.Use();
        font = TalkTestFont();
        ASSERT_NE(font, nullptr);
        BMFontSlots[kTalkMessageFontSlot] = font.get();
        GlyphList_Build();
        TalkServices_Reset();
        PadInputLock_Reset();
        g_MenuPadInput = &pads;
        SceneResourceThread_SetWaitOnPoll(true);
        WriteScript("BattleRes/talk/script/talk_chara_name_table.csv", "key,name,a,b\r\nRio,Rio,0,0\r\n");
        WriteScript(kArcadeTalkMessageConfig,
                    "[MESSAGE]\r\nNORMAL_FONT_H = 24\r\nRUBY_FONT_H = 12\r\nCORRECT_ADD_LINE_H = 4\r\n"
                    "TALK_MESSAGE_DEF_POS_X = 160\r\nTALK_MESSAGE_DEF_POS_Y = 520\r\n");
        ASSERT_GE(g_TalkIniCache.Load(kArcadeTalkMessageConfig), 0);
        WriteScript(kTalkSubScript, ":\"sub_greet\"\r\nFrom the sub script.\\k\\@RETURN@<>");
        UseSamplePatternData();
    }

    // The talk pattern data of the staged sample game, which a talk's start
    // needs for its window and marks.
    void UseSamplePatternData() const {
        std::ifstream in(std::string(TALVORIN_TEXT_STAGE) + "/" + kTalkPatternPath, std::ios::binary);
        ASSERT_TRUE(in.good()) << "the staged talk pattern data";
        game.Write(kTalkPatternPath, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    void TearDown() override {
        Talk_Release();
        g_TalkIniCache.Clear();
        {
            SceneVmLock lock = SceneVm_Lock();
            SceneVm_Release();
        }
        SceneResourceThread_SetWaitOnPoll(false);
        g_MenuPadInput = nullptr;
        TalkServices_Reset();
        GlyphList_Free();
        BMFontSlots[kTalkMessageFontSlot] = nullptr;
        RecordingDeviceTest::TearDown();
    }

    void WriteScript(const std::string& path, const std::string& text) const { Write(game, path, text); }
    static void Write(const TempGameFolder& folder, const std::string& path, const std::string& text) {
        folder.Write(path, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // A talk of the script with the kind flags, begun and stepped through its
    // loading into the first page.
    TalkEngine& Begin(const std::string& text, uint32_t flags = kTalkKindPlain) {
        WriteScript(kTestTalk, text);
        Talk_Start(0);
        TalkEngine& engine = *Talk_Engine();
        EXPECT_TRUE(engine.SetScriptFile(kTestTalk));
        engine.SetKindFlags(flags);
        engine.Begin();
        Frame();
        Frame();
        return engine;
    }

    // One frame with these talk keys pressed.
    void Frame(std::initializer_list<int32_t> pressed = {}) {
        TalkEngine& engine = *Talk_Engine();
        TalkKeys_Clear(engine.keys);
        for (const int32_t key : pressed) engine.keys.pressed[key] = 1;
        engine.StepFrame();
    }
    // Frames until the state is reached; false when it is not within limit.
    bool FramesUntil(int32_t state, int32_t limit) {
        for (int32_t i = 0; i < limit && Talk_Engine()->state != state; ++i) Frame();
        return Talk_Engine()->state == state;
    }

    TempGameFolder game;
    std::unique_ptr<CBMFont> font;
    CPadInput pads;
};
