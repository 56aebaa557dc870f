// The talk as a scene on the recording device: the scene tags with their
// range checks, the picture operations, the layout of characters, message
// and easy message, the talk font metrics, the start resources, the order of
// what a frame queues, the option volumes and the page drawn again after a
// device reset.
#include "talk_engine_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "scene/now_loading.h"
#include "scene/sys_window.h"
#include "sound/sound_settings.h"
#include "sprite/pani_anime.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_message_config.h"
#include "talk/talk_natives.h"
#include "talk/talk_simple_text.h"

namespace {
// Runs whole talk scripts through the engine and checks what they leave behind. The fixture writes
// a configuration and pictures into the game folder and installs services that record the talk's
// requests to the battle in g_sceneCalls. A test then begins a script, which in most cases runs
// straight to a key wait, and reads the engine's fields or the quads that one Render queues on the
// default draw list. The recorded calls, options and services are shared by the whole process, so
// they have to be set before a talk begins.
std::vector<std::string> g_sceneCalls;
// Read by the side service at each call, so a test picks the side by setting this before it begins
// the talk.
int32_t g_talkSide = 0;

class TalkSceneTest : public TalkEngineTest {
protected:
    void SetUp() override {
        TalkEngineTest::SetUp();
        DrawList_InitDefault();
        g_sceneCalls.clear();
        g_talkSide = 0;
        for (const char* picture : {"st_face/0000/st_face_0000_000.png", "st_face/0000/st_face_0000_001.png",
                                    "st_face/0001/st_face_0001_000.png", "st_ev/ev_temple.png"})
            CopyStaged(std::string("BattleRes/talk/") + picture);
        WriteScript(kArcadeTalkMessageConfig,
                    "[CHARACTER]\r\nTALK_CHARA_IN_DEF_OFFSET_POS_X = 360\r\nTALK_CHARA_OUT_DEF_OFFSET_POS_X = 400\r\n"
                    "TALK_CHARA_BACK_OFFSET_POS_X = 120\r\nTALK_CHARA_FRONT_OFFSET_POS_X = 80\r\n"
                    "[NAME]\r\nNORMAL_FONT_H = 24\r\nSUB_FONT_H = 12\r\nTALK_CHARA_NAME_DEF_POS_Y_BASE = 470\r\n"
                    "[MESSAGE]\r\nNORMAL_FONT_H = 24\r\nRUBY_FONT_H = 12\r\nCORRECT_ADD_LINE_H = 4\r\n"
                    "TALK_MESSAGE_DEF_POS_X = 160\r\nTALK_MESSAGE_DEF_POS_Y = 520\r\n");
        // The cache is emptied first so that the configuration just written is read, not one kept
        // from before. A negative result of Load means failure.
        g_TalkIniCache.Clear();
        ASSERT_GE(g_TalkIniCache.Load(kArcadeTalkMessageConfig), 0);
        TalkServices services;
        services.side = [] { return g_talkSide; };
        // Stage 1 counts as loaded, so a tag asking for stage 1 has nothing to do and one asking
        // for stage 2 causes a load.
        services.loadedStage = [] { return 1; };
        services.releaseStage = [] { g_sceneCalls.push_back("release stage"); };
        services.loadStage = [](int32_t stage) {
            g_sceneCalls.push_back("load stage " + std::to_string(stage));
            return true;
        };
        services.loadActor = [](int32_t slot, int32_t action) {
            g_sceneCalls.push_back("load actor " + std::to_string(slot) + " " + std::to_string(action));
            return true;
        };
        services.setActorColour = [](int32_t object, int32_t colour) {
            g_sceneCalls.push_back("colour " + std::to_string(object) + " " + std::to_string(colour));
        };
        services.actorAction = [](int32_t object, int32_t action) {
            g_sceneCalls.push_back("action " + std::to_string(object) + " " + std::to_string(action));
        };
        services.showCharacters = [](bool shown) { g_sceneCalls.push_back(shown ? "show" : "hide"); };
        Talk_SetServices(services);
        // At this speed the tests find a short script at its key wait as soon as Begin returns.
        // The device reset test sets 0 instead and has to step frames until its text is out.
        g_TalkMessageOptions.speed = 1;
    }
    void TearDown() override {
        // Options and font metrics are globals that outlive the talk, so the next test would
        // inherit them.
        g_TalkMessageOptions = TalkMessageOptions{};
        TalkFontDrawInfo_Reset();
        TalkEngineTest::TearDown();
        DrawList_FreeDefault();
    }

    void CopyStaged(const std::string& path) const {
        std::ifstream in(std::string(TALVORIN_TEXT_STAGE) + "/" + path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        game.Write(path, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }

    // The quads queued on a layer of the default list.
    static std::vector<const DxDrawCommand*> Queued(int32_t layer) {
        std::vector<const DxDrawCommand*> quads;
        const DxDrawList* list = DrawList_Default();
        // The walk starts behind the layer's own head node and ends at null or at another head, so
        // nodes of another layer are not counted. The pointers belong to the list and hold only
        // until it is reset.
        for (const DrawNode* node = list->layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
            if (node->kind == kDrawCmdQuad) quads.push_back(static_cast<const DxDrawCommand*>(node));
        return quads;
    }
    // Whether any layer holds a quad drawn from the texture.
    static bool Uses(DxTexHandle texture) {
        // A null texture matches nothing; without that check it would equal the null texture of an
        // untextured quad.
        const GpuTexture* wanted = DxTex_GetTexture(texture);
        const DxDrawList* list = DrawList_Default();
        for (int32_t layer = 0; layer < list->layerCount; ++layer)
            for (const DxDrawCommand* quad : Queued(layer))
                if (wanted && quad->quad.state.texture == wanted) return true;
        return false;
    }
    // The queue of one Render.
    static void Rendered(TalkEngine& engine) {
        // Emptied first, so the list holds what this one Render queued and nothing from an earlier
        // frame.
        DrawList_Reset(DrawList_Default());
        engine.Render();
    }
};

// Each scene tag and what it leaves behind; numbers outside their tables
// do nothing.
TEST_F(TalkSceneTest, SceneTagsActOnTheEngineAndIgnoreNumbersOutsideTheirTables) {
    struct Case {
        const char* name;
        int32_t side;
        const char* script;
        void (*check)(TalkEngine& engine);
    };
    const Case cases[] = {
        {"a horizontal shake runs left on side 0", 0, "\\@CHARA_IN@<0,0,0,1,0>\\@CHARA_EMOVE@<0,1,3>x\\k",
         [](TalkEngine& e) {
             // Kind 3 is the horizontal shake to the left. Side 0 keeps that direction and side 1
             // turns it, which the next case checks with the same script.
             EXPECT_EQ(e.charas[0].shake.period, 12);
             EXPECT_EQ(e.charas[0].shake.sign, -1);
         }},
        {"and right on side 1", 1, "\\@CHARA_IN@<0,0,0,1,0>\\@CHARA_EMOVE@<0,1,3>x\\k",
         [](TalkEngine& e) {
             EXPECT_EQ(e.charas[0].shake.period, 12);
             EXPECT_EQ(e.charas[0].shake.sign, 1);
         }},
        {"an event picture fades out over 180 frames for a kind ending in 5", 0,
         "\\@EVENTCG_IN@<1,\"ev_temple\",0,0>\\@EVENTCG_OUT@<1,0,25>x\\k",
         [](TalkEngine& e) {
             // The last digit of the kind picks the time: 5 gives 180 frames, 6 gives 240 and 3
             // gives 30. The autoClear flag marks the picture to go once the fade is over.
             EXPECT_EQ(e.eventCgs[1].sprite.fade.duration, 180);
             EXPECT_EQ(e.eventCgs[1].autoClear, 1);
         }},
        {"and over 240 for a kind ending in 6", 0, "\\@EVENTCG_IN@<1,\"ev_temple\",0,0>\\@EVENTCG_OUT@<1,0,26>x\\k",
         [](TalkEngine& e) { EXPECT_EQ(e.eventCgs[1].sprite.fade.duration, 240); }},
        {"and over 30 for a kind ending in 3", 0, "\\@EVENTCG_IN@<1,\"ev_temple\",0,0>\\@EVENTCG_OUT@<1,0,23>x\\k",
         [](TalkEngine& e) { EXPECT_EQ(e.eventCgs[1].sprite.fade.duration, 30); }},
        {"music fades from where it stands to silence over 120 frames", 0, "\\@BGM_FADE@<0,-1,0,-2,0>x\\k",
         [](TalkEngine& e) {
             EXPECT_EQ(e.bgm[0].stream.fadeStart, 10000);
             EXPECT_EQ(e.bgm[0].stream.fadeEnd, 0);
             EXPECT_EQ(e.bgm[0].stream.fadeDuration, 120);
         }},
        {"a shadow mode outside -1 to 4 changes nothing", 0, "\\@NPC_CHARA_SHADOW@<5>x\\k",
         [](TalkEngine& e) { EXPECT_EQ(e.actorShadow, -1); }},
        {"a pattern for object 3 only clears the wait", 0,
         "\\@CHARA_WAIT_PATTERN@<9,7>\\@CHARA_SET_PATTERN@<3,10>x\\k",
         [](TalkEngine& e) {
             // The wait set by the first tag is on until the second turns it off. Object 3 gets no
             // action, so the battle hears nothing.
             EXPECT_FALSE(e.patternWait.on);
             EXPECT_EQ(g_sceneCalls, std::vector<std::string>{});
         }},
        {"a wait on an object outside 0-7 waits on object 0", 0, "\\@CHARA_WAIT_PATTERN@<9,7>x\\k",
         [](TalkEngine& e) {
             // The object number falls back to 0 while the pattern number, 7, is kept.
             EXPECT_TRUE(e.patternWait.on);
             EXPECT_EQ(e.patternWait.object, 0);
             EXPECT_EQ(e.patternWait.pattern, 7);
         }},
        {"voices, sounds and music on channels outside 0-2 are ignored", 0,
         "\\@VOICE_PLAY@<5,\"kesra_v000\",100>\\@SE_PLAY@<3,\"se_knock\",0,100>\\@BGM_PLAY@<3,0,100>"
         "\\@BGM_FADE@<7,-1,0,-2,0>\\@VOICE_STOP@<-1>x\\k",
         [](TalkEngine& e) { EXPECT_EQ(e.pageVoiceBits, 0); }},
        {"pictures and fades outside their slots are ignored", 0,
         "\\@CHARA_IN@<7,0,0,1,0>\\@CHARA_FACE@<5,1,-1,-1>\\@EVENTCG_IN@<3,\"ev_temple\",0,0>"
         "\\@FADE_OUT@<3,0,0,0,1>\\@CHARA_CLEAR@<9>\\@EVENTCG_CLEAR@<-1>x\\k",
         [](TalkEngine& e) {
             for (const CTalkChara& chara : e.charas) EXPECT_FALSE(chara.HasTexture());
             for (const CTalkEventCG& cg : e.eventCgs) EXPECT_FALSE(cg.HasTexture());
             for (const CDrawScreenFade& fade : e.extraFades) EXPECT_FALSE(FrameFade_IsActive(&fade.fade));
         }},
        {"a colour for an object outside 0-10 is ignored", 0, "\\@CHARA_SET_COLOR@<11,2>\\@CHARA_SET_COLOR@<10,3>x\\k",
         [](TalkEngine&) { EXPECT_EQ(g_sceneCalls, std::vector<std::string>{"colour 10 3"}); }},
        {"a quake takes ten values and passes the rest", 0,
         "\\@QUAKE@<1,40,1,2,3,4,5,6,7,8,9,10,11,12,13>x\\k",
         [](TalkEngine& e) {
             // Ten of the fifteen values are used and the other five are read and dropped. Had the
             // tag ended at the tenth, the rest would stand on the page before the x.
             EXPECT_NE(e.shake.slot.kind, 0);
             EXPECT_EQ(e.draw.PageText(), "x");
         }},
        {"a fade to red at speed 1 stands at once", 0, "\\@FADE_OUT@<0,255,0,0,1>x\\k",
         [](TalkEngine& e) {
             const FrameFade& fade = e.extraFades[0].fade;
             EXPECT_TRUE(FrameFade_IsActive(&fade));
             EXPECT_EQ(FrameFade_Value(&fade), 255);
             EXPECT_EQ((std::vector<int32_t>{fade.words[0], fade.words[1], fade.words[2]}),
                       (std::vector<int32_t>{255, 0, 0}));
         }},
        {"a fade from black takes 90 frames", 0, "\\@FADE_IN@<1,0,0,0,0>x\\k",
         [](TalkEngine& e) {
             // The cover starts at 255 and changes by -255 over the 90 frames, so it ends at 0,
             // fully clear.
             EXPECT_EQ(e.extraFades[1].fade.totalFrames, 90);
             EXPECT_EQ(e.extraFades[1].fade.start, 255);
             EXPECT_EQ(e.extraFades[1].fade.range, -255);
             EXPECT_EQ(e.extraFades[1].autoClear, 1);
         }},
        {"a background in mode 3 or in mode 0 from a plain scene loads nothing", 0,
         "\\@BG_IN@<\"bg_hills\",0,0,3>\\@BG_IN@<\"bg_hills\",0,0,0>x\\k",
         [](TalkEngine& e) { EXPECT_FALSE(e.background.HasTexture()); }},
        {"an entry of preset 20 leaves tints and layers", 0,
         "\\@CHARA_IN@<0,0,0,1,0>\\@CHARA_FOCUS_COLOR@<0,1>\\@CHARA_IN@<2,1,0,1,20>x\\k",
         [](TalkEngine& e) {
             // The focus tag has dimmed slot 0 to 128, and this entry leaves it so. Nor does slot
             // 0 give up layer 550, as it would to an ordinary entry, which pushes the earlier
             // character back to 549.
             EXPECT_EQ(e.charas[0].sprite.redMul, 128);
             EXPECT_EQ(e.charas[0].sprite.layer, 550);
             EXPECT_EQ(e.charas[2].sprite.redMul, 256);
         }},
        {"showing the characters by a value other than 0 or 1 is text", 0, "\\@CHARA_VIEW@<1>\\@CHARA_VIEW@<2>x\\k",
         [](TalkEngine& e) {
             // Only the tag with 1 reaches the battle; the one with 2 is not accepted and ends up
             // on the page.
             EXPECT_EQ(g_sceneCalls, std::vector<std::string>{"show"});
             EXPECT_NE(e.draw.PageText().find("@CHARA_VIEW@"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recorded calls are compared as whole lists, so those of the case before must go. The
        // side has to be set before Begin, which already runs the tags.
        g_sceneCalls.clear();
        g_talkSide = c.side;
        TalkEngine& engine = Begin(c.script);
        EXPECT_EQ(engine.state, kTalkKeyWait);
        c.check(engine);
        Talk_Release();
    }
}

// A stage other than the loaded one and an actor each stop the pass for
// their load on the loader thread, then the talk goes on.
TEST_F(TalkSceneTest, AStageAndAnActorAreLoadedBeforeTheTalkGoesOn) {
    // Stage 1 is the loaded one and causes no call. Stage 2 has the old stage released before it
    // loads, and the actor follows as slot 4 with action 3. By the time Begin returns no load is
    // left pending.
    TalkEngine& engine = Begin("\\@LOAD_BATTLE_BG@<1>\\@LOAD_BATTLE_BG@<2>\\@NPC_LOAD_SYNC@<4,3,320,0,1>x\\k");
    EXPECT_EQ(engine.state, kTalkKeyWait);
    EXPECT_EQ(g_sceneCalls, (std::vector<std::string>{"release stage", "load stage 2", "load actor 4 3"}));
    EXPECT_EQ(engine.stage, 2);
    EXPECT_FALSE(engine.stagePending);
    EXPECT_FALSE(engine.actor.pending);
}

TEST_F(TalkSceneTest, CharacterLayersMakeRoomAndPartnersSlideIn) {
    TalkEngine& engine = Begin("\\@CHARA_IN@<0,0,0,1,0>\\@CHARA_IN@<1,0,1,1,0>x\\k");
    for (int32_t i = 0; i < 60; ++i) Frame();
    // Both entered in front: the later one on 550, the earlier moved back.
    EXPECT_EQ(engine.charas[1].sprite.layer, 550);
    EXPECT_EQ(engine.charas[0].sprite.layer, 549);
    engine.charas[2].SetFace(1, 0, -1, -1);
    // The newcomer takes 550 and the others move back by one: slot 1 from 550 to 549 and slot 0
    // from 549 to 548.
    engine.PutCharaOnLayer(2, 550, -1);
    EXPECT_EQ(engine.charas[2].sprite.layer, 550);
    EXPECT_EQ(engine.charas[1].sprite.layer, 549);
    EXPECT_EQ(engine.charas[0].sprite.layer, 548);

    // Slot 0 leaves from left front while its partner (slot 2) stands at
    // left back: the partner slides to left in.
    const int32_t leftIn = TalkConfig_CharaX(kTalkPosLeftIn);
    // The state is written straight into the sprites: slot 0 at left front with a move of 30
    // frames, its partner idle at left back. The partner's own slide then comes out at 45 frames.
    engine.charas[0].sprite.x = TalkConfig_CharaX(kTalkPosLeftFront);
    engine.charas[0].sprite.move.duration = 30;
    engine.charas[2].sprite.x = TalkConfig_CharaX(kTalkPosLeftBack);
    engine.charas[2].sprite.move.state = kTalkMoveIdle;
    engine.StepCharacterIn(1, 0);
    EXPECT_EQ(engine.charas[2].sprite.endX, leftIn);
    EXPECT_EQ(engine.charas[2].sprite.move.duration, 45);
    // From the centre nobody moves.
    engine.charas[2].sprite.move.state = kTalkMoveIdle;
    // The target is set to where the sprite stands and the state back to idle, so that nothing of
    // the first slide can pass for a move made by the second call.
    engine.charas[2].sprite.endX = engine.charas[2].sprite.x;
    engine.charas[0].sprite.x = kTalkScreenCentreX;
    engine.StepCharacterIn(2, 0);
    EXPECT_EQ(engine.charas[2].sprite.move.state, kTalkMoveIdle);
}

TEST_F(TalkSceneTest, WithoutAConfigurationTheMessageSitsAtTheOrigin) {
    TalkEngine& engine = Begin("x\\k");
    EXPECT_EQ(engine.page.drawX, 160);
    EXPECT_EQ(engine.page.drawY, 520);
    // With the cache empty the lookups here answer 0. PlaceMessage has to be called again because
    // the page keeps the place it was given.
    g_TalkIniCache.Clear();
    engine.PlaceMessage();
    EXPECT_EQ(engine.page.drawX, 0);
    EXPECT_EQ(engine.page.drawY, 0);
    EXPECT_EQ(TalkConfig_Value(kTalkMessageNormalFontH), 0);
    // The arcade layout does not need the configuration, which is still empty here: the page lands
    // at 24 across and 24 + 11 + 4 = 39 down.
    engine.arcadeLayout = true;
    engine.PlaceMessage();
    EXPECT_EQ(engine.page.drawX, 24);
    EXPECT_EQ(engine.page.drawY, 24 + 11 + 4);
}

TEST_F(TalkSceneTest, TheFontMetricsReadTheLanguagesSectionOrKeepTheDefaults) {
    // A language code in the first cell opens a section and rows with an empty first cell continue
    // it, one metric to a row in the second cell. The row -1 ends the table, so the kr section
    // behind it is not reached.
    WriteScript(kTalkFontDrawInfoPath, "jp,30,a\r\n,12\r\n,,empty\r\nus,40\r\n-1\r\nkr,50\r\n");
    EXPECT_TRUE(TalkFontDrawInfo_Load(0));
    EXPECT_EQ(TalkFontDrawInfo_Get(0), 30);
    EXPECT_EQ(TalkFontDrawInfo_Get(1), 12);
    EXPECT_EQ(TalkFontDrawInfo_Get(2), 5) << "an empty cell keeps its default";
    EXPECT_TRUE(TalkFontDrawInfo_Load(1));
    EXPECT_EQ(TalkFontDrawInfo_Get(0), 40);
    // Korean's section lies past the end mark: the defaults stand.
    EXPECT_FALSE(TalkFontDrawInfo_Load(4));
    // A load that finds no section still drops the values of the language before: metric 0 is 24
    // again, not the 40 just read for language 1.
    const int32_t defaults[kTalkFontDrawInfoCount] = {24, 11, 5, -4, 100, 100, 100, 100, 4, 24, 22, 11, 0, 0, 0, 0};
    for (int32_t i = 0; i < kTalkFontDrawInfoCount; ++i) EXPECT_EQ(TalkFontDrawInfo_Get(i), defaults[i]) << i;
    // An index past the sixteen metrics answers 0.
    EXPECT_EQ(TalkFontDrawInfo_Get(16), 0);
}

TEST(TalkEasyMessagePlaceTest, AlignmentCodesPlaceTheTextBySide) {
    struct Case {
        int32_t align, side, left, top;
    };
    // x 100, y 40, width 60, line height 20.
    const Case cases[] = {
        {1, 0, 130, 60},   {3, 0, 100, 60},  {101, 1, 100, 60}, {102, 0, 40, 60},  {103, 0, 70, 60},
        {111, 1, 1120, 60}, {111, 0, 100, 60}, {112, 0, 40, 60}, {112, 1, 1180, 60}, {112, 2, 100, 60},
        {113, 0, 70, 60},  {113, 1, 1150, 60}, {5, 0, 0, 0},
    };
    // Code 102 ends the text at x, 100 - 60 = 40, and 103 centres it there, 100 - 30 = 70. Codes
    // 111 to 113 start, end or centre it in the same way on side 0 and mirror the result in the
    // 1280 pixel screen on side 1: 1280 - 100 - 60 = 1120 for 111. The top is y plus one line, 40
    // + 20 = 60, and the unknown code 5 gives 0, 0.
    for (const Case& c : cases) {
        const TalkEasyPlace place = TalkEasyMessage_Place(c.align, 100, 40, 60, 20, c.side);
        EXPECT_EQ(place.left, c.left) << c.align << " side " << c.side;
        EXPECT_EQ(place.top, c.top) << c.align << " side " << c.side;
    }
}

TEST_F(TalkSceneTest, TheTextTableStopsAtARowWithAMissingText) {
    // Written before Begin, which loads the table lying beside the script. Row 2 has no text in
    // its third cell and ends the reading, so row 3 is not found either, although it is complete.
    WriteScript("BattleRes/talk/script/test/talk_test_00.csv", "1,one,first\r\n2,two,\r\n3,three,third\r\n");
    TalkEngine& engine = Begin("x\\k");
    ASSERT_TRUE(engine.TextTableLoaded());
    std::string first, second;
    EXPECT_TRUE(engine.FindTextPair(1, &first, &second));
    EXPECT_EQ(second, "first");
    EXPECT_FALSE(engine.FindTextPair(2, &first, &second));
    EXPECT_FALSE(engine.FindTextPair(3, &first, &second));
}

// A window opens only with its secondary window beside it.
TEST_F(TalkSceneTest, AWindowWithoutItsSecondaryNeverOpens) {
    TalkEngine& engine = Begin("x\\k");
    CPaniData_Anime main, secondary;
    for (CPaniData_Anime* second : {static_cast<CPaniData_Anime*>(nullptr), &secondary}) {
        // Cleared for each round, so that the state left by one binding is not taken for the work
        // of the next.
        engine.window.ClearWindowAnim();
        engine.window.Bind(&main, second, nullptr, TalkWindowFrame::kStyleMessage);
        engine.SystemCommand(2);
        EXPECT_EQ(engine.window.state, second ? TalkWindowFrame::kOpening : TalkWindowFrame::kOff);
    }
    // The window is bound to the two local animations, which go out of scope before the fixture
    // tears down the talk.
    engine.window.Unbind();
}

TEST_F(TalkSceneTest, ATalkWithoutItsPatternDataFailsToLoad) {
    // One byte is no pattern file. It has to be in place before Begin, which loads the patterns
    // and here ends in the error state instead of the key wait.
    game.Write(kTalkPatternPath, std::vector<uint8_t>{'x'});
    TalkEngine& engine = Begin("x\\k");
    EXPECT_EQ(engine.state, kTalkLoadError);
}

// What one frame queues, by state. The message page shows through its wipe
// sheet.
TEST_F(TalkSceneTest, AFrameQueuesItsLayersByState) {
    TalkEngine& engine = Begin("\\@CHARA_IN@<0,0,0,1,0>\\@EMG_SETUP@<24,12,8,2,30,20,2>"
                               "\\@EMG_PRINT@<\"card\",3,40,40>Kesra\r\nx\\k");
    ASSERT_EQ(engine.state, kTalkKeyWait);
    engine.SetNamePlate("Rio", 3, 0);
    Rendered(engine);
    EXPECT_TRUE(Uses(engine.page.wipe));
    EXPECT_TRUE(Uses(engine.namePlate.texture.sheet));
    EXPECT_TRUE(Uses(engine.easyMessage.texture.sheet));
    EXPECT_TRUE(Uses(engine.charas[0].sprite.texture));
    EXPECT_TRUE(Queued(kTalkArcadeDimLayer).empty());
    // The window hidden: the texts go, the pictures stay.
    for (const int32_t state : {int32_t(kTalkWindowHidden), int32_t(kTalkBackLog)}) {
        // The state is written straight into the engine, so this checks what Render does in that
        // state, not how the talk gets there.
        engine.state = state;
        Rendered(engine);
        EXPECT_FALSE(Uses(engine.page.wipe)) << state;
        EXPECT_FALSE(Uses(engine.namePlate.texture.sheet)) << state;
        EXPECT_FALSE(Uses(engine.easyMessage.texture.sheet)) << state;
        EXPECT_TRUE(Uses(engine.charas[0].sprite.texture)) << state;
    }
    // While loading the pictures still draw.
    engine.state = kTalkLoading;
    Rendered(engine);
    EXPECT_TRUE(Uses(engine.charas[0].sprite.texture));
    engine.state = kTalkKeyWait;
    engine.arcadeLayout = true;
    Rendered(engine);
    // Queued only in the arcade layout, as the empty layer above shows: one black quad across the
    // full width of 1280, with alpha 0xC8, which is 200 of 255.
    const std::vector<const DxDrawCommand*> dim = Queued(kTalkArcadeDimLayer);
    ASSERT_EQ(dim.size(), 1u);
    float left = 1e9f, right = -1e9f;
    for (const DxScreenVertex& v : dim[0]->quad.v) {
        EXPECT_EQ(v.diffuse, 0xc8000000u);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    EXPECT_EQ(right - left, 1280.0f);
}

TEST_F(TalkSceneTest, WithTheMasterVolumeAtZeroEveryTalkChannelIsSilent) {
    TalkEngine& engine = Begin("x\\k");
    // A copy, since SoundSetting_Get hands out the live record by reference. ApplySoundSettings
    // takes the record's values to the streams, so it is called again after the restore.
    const SoundSettingRecord saved = SoundSetting_Get();
    SoundSetting_Get().master = 0;
    engine.ApplySoundSettings();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.bgm[i].stream.EffectiveVolume(), 0) << i;
        EXPECT_EQ(engine.voices[i].stream.EffectiveVolume(), 0) << i;
        EXPECT_EQ(engine.sounds[i].stream.EffectiveVolume(), 0) << i;
    }
    SoundSetting_Get() = saved;
    engine.ApplySoundSettings();
    EXPECT_GT(engine.bgm[0].stream.EffectiveVolume(), 0);
}

// A device reset during a key wait draws the same page again, whole.
TEST_F(TalkSceneTest, ADeviceResetDuringAKeyWaitDrawsTheSamePageWhole) {
    // The fixture's speed is replaced so that the text comes out over a number of frames, which
    // would make a reveal that starts over after the reset visible.
    g_TalkMessageOptions.speed = 0;
    TalkEngine& engine = Begin("A first line of text\r\nand a \\@COLOR@<255,0,0>second\\@COLOR@<> one\\k");
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 600));
    engine.SetNamePlate("Rio", 3, 0);
    // Text and widths are copied because the reset draws the page again. Two widths stand for the
    // two lines.
    const std::string text = engine.draw.PageText();
    const std::vector<int32_t> widths = engine.page.widths;
    const int32_t full = engine.fullLength;
    ASSERT_FALSE(text.empty());
    ASSERT_GE(widths.size(), 2u);
    DxDevice_SimulateLost();
    ASSERT_EQ(DxDevice_Reset(), 1);
    EXPECT_EQ(engine.state, kTalkKeyWait);
    EXPECT_NE(engine.page.sheet, nullptr);
    EXPECT_EQ(engine.draw.PageText(), text);
    EXPECT_EQ(engine.page.widths, widths);
    EXPECT_EQ(engine.fullLength, full);
    // The whole text is out at once; a reveal begun again would leave this below the full length.
    EXPECT_EQ(engine.revealed, engine.fullLength);
    EXPECT_EQ(engine.namePlate.text, "Rio");
    EXPECT_GT(engine.namePlate.steps, 0);
    Talk_Release();
    EXPECT_FALSE(DxDevice_CallRestoredCallback()) << "the release removes the callback";
}
}  // namespace

namespace {
std::vector<std::pair<int32_t, int32_t>> g_cameraOffsets;

// The talk's view offsets as the battle camera would get them.
class TalkCameraTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        g_cameraOffsets.clear();
        // The fixture's services are taken over and extended; a fresh set would lose its
        // recorders.
        TalkServices services = Talk_Services();
        services.setCameraOffset = [](int32_t x, int32_t y) { g_cameraOffsets.emplace_back(x, y); };
        Talk_SetServices(services);
    }
};

// The battle's view moves against the talk's shake, 128 units to the pixel,
// every drawn frame; a start and a release put it back.
TEST_F(TalkCameraTest, TheQuakeMovesTheBattleViewAgainstTheShake) {
    TalkEngine& engine = Begin("\\@QUAKE@<1,16>x\\k");
    // Begin has run the quake tag, yet the camera has got only the 0, 0 of the start: the shake's
    // offsets follow with the drawn frames.
    ASSERT_EQ(g_cameraOffsets, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    bool moved = false;
    for (int32_t frame = 0; frame < 8; ++frame) {
        Frame();
        Rendered(engine);
        const int32_t qx = engine.shake.X(), qy = engine.shake.Y();
        // A shake of 3 pixels to the right moves the view by -3 * 128 = -384 units.
        EXPECT_EQ(g_cameraOffsets.back(), std::make_pair(-qx * 128, -qy * 128));
        // Without this a shake that stays at 0, 0 would pass the comparison above.
        moved = moved || qx != 0 || qy != 0;
    }
    EXPECT_TRUE(moved);
    Talk_Release();
    EXPECT_EQ(g_cameraOffsets.back(), std::make_pair(0, 0));
}

// A swinging shake changes direction each drawn frame, and the view with it.
TEST_F(TalkCameraTest, ASwingingShakeTurnsEveryDrawnFrame) {
    TalkEngine& engine = Begin("\\@QUAKE@<2,40,60>x\\k");
    int32_t positive = 0, negative = 0;
    for (int32_t frame = 0; frame < 40; ++frame) {
        Frame();
        Rendered(engine);
        const int32_t x = g_cameraOffsets.back().first;
        // A comparison counts as 1 or 0, so a frame adds to one side at most, and a frame at
        // exactly 0 to neither.
        positive += x > 0;
        negative += x < 0;
    }
    EXPECT_GT(positive, 0);
    EXPECT_GT(negative, 0);
    Talk_Release();
}

// The skip indicator's bar slides in from the right by its slide offset.
TEST_F(TalkSceneTest, TheSkipIndicatorSlidesInFromTheRight) {
    // A plain window skin, so that the bar's band is queued.
    SysWinSkinPixels skin;
    skin.pictures.resize(kSysWinSkin + 1);
    skin.pictures[kSysWinSkin] = ImagePixels{256, 256, std::vector<uint32_t>(256 * 256, 0xFFFFFFFFu)};
    ASSERT_EQ(SysWinSkin_Adopt(skin), 1);
    TalkEngine& engine = Begin("x\\k");
    engine.skipIndicator = true;
    for (const int32_t slide : {300, 150, 0}) {
        SCOPED_TRACE(slide);
        engine.skipSlide = slide;
        Rendered(engine);
        const std::vector<const DxDrawCommand*> bar = Queued(kTalkSkipIndicatorLayer);
        ASSERT_FALSE(bar.empty());
        float left = 1e9f;
        for (const DxDrawCommand* quad : bar)
            for (const DxScreenVertex& v : quad->quad.v) left = std::min(left, v.x);
        EXPECT_EQ(left, float(slide));
    }
    // Turned off, it slides out by 30 a frame and hides past 300.
    engine.skipMode = false;
    // 270 + 30 = 300 is still shown, because the bar hides only once it passes 300, which the
    // frame after does.
    engine.skipSlide = 270;
    Frame();
    EXPECT_EQ(engine.skipSlide, 300);
    EXPECT_TRUE(engine.skipIndicator);
    Frame();
    EXPECT_FALSE(engine.skipIndicator);
    Rendered(engine);
    EXPECT_TRUE(Queued(kTalkSkipIndicatorLayer).empty());
    // The talk goes before the skin its bar is drawn from.
    Talk_Release();
    SysWinSkin_Release();
}
// The companion script reaches the running talk's operations through the
// natives the wake-up binds: each page of the talk is checked at its key
// wait after the calls before it.
TEST_F(TalkSceneTest, TheCompanionScriptReachesTheTalksOperations) {
    {
        // The braces release the lock before the talk begins and runs its companion script on the
        // same machine.
        SceneVmLock lock = SceneVm_Lock();
        TalkNatives_Bind(*SceneVm_Get());
    }
    // The companion has the talk's own file name with _sq added and must be written before Begin.
    // An SQ_CALL tag hands its number to Talk.Call, where each number sets off one operation.
    // Talk.Render draws the dark screen only while IsMono holds.
    WriteScript("BattleRes/talk/script/test/talk_test_00_sq.txt",
                "Talk <- {};\n"
                "Talk.Call <- function(n) {\n"
                "    if (n == 1) TalkEngine.MonoOn();\n"
                "    if (n == 2) TalkEngine.MonoOff();\n"
                "    if (n == 3) TalkEngine.DisableNamePlate(1);\n"
                "    if (n == 4) TalkEngine.DisableNamePlate(0);\n"
                "    if (n == 5) TalkEngine.SetEndingName(\"card_\" + TalkEngine.GetChosen());\n"
                "    if (n == 6) TalkEngine.SetCharaHidden(256);\n"
                "    if (n == 7) TalkEngine.SetCharaHidden(1);\n"
                "    return 0;\n"
                "};\n"
                "Talk.Render <- function(x, y) {\n"
                "    if (TalkEngine.IsMono()) TalkEngine.DrawDarkScreen(600, 200);\n"
                "    return 0;\n"
                "};\n");
    // The loop below presses only the advance key, so no press picks an answer at the junction;
    // with this option the talk still goes on, with answer 0.
    g_TalkMessageOptions.unattended = true;
    constexpr int32_t kDarkLayer = 600;
    struct Page {
        const char* what;
        void (*check)(TalkEngine& engine);
    };
    // Listed in the order of the script's key waits. State carries over from page to page: the
    // plate turned off for the second page stays off until call 4 on the third.
    const Page pages[] = {
        {"a speaker's page names the speaker",
         [](TalkEngine& e) {
             EXPECT_EQ(e.nameText, "Rio");
             EXPECT_GT(e.namePlate.steps, 0);
             EXPECT_FALSE(e.MonoShown());
         }},
        {"a narrated page names nobody, whatever its speaker line",
         [](TalkEngine& e) {
             EXPECT_EQ(e.namePlate.steps, 0);
             EXPECT_EQ(e.backLog.entries.back().speaker, "") << "nobody in the back log either";
         }},
        {"the plate comes back, and a memory shows in grey over a darkened screen",
         [](TalkEngine& e) {
             EXPECT_EQ(e.backLog.entries.back().speaker, "Rio");
             EXPECT_GT(e.namePlate.steps, 0);
             EXPECT_TRUE(e.MonoShown());
             Rendered(e);
             const std::vector<const DxDrawCommand*> dark = Queued(kDarkLayer);
             ASSERT_EQ(dark.size(), 1u);
             // Level 200 is 72 within 128: alpha 144, black.
             EXPECT_EQ(dark[0]->quad.v[0].diffuse, 0x90000000u);
             // As a byte -1 is 255, and by the same rule (255 - 128) * 2 = 254, or 0xFE.
             EXPECT_EQ(Talk_DarkScreenColour(-1), 0xFE000000u);
         }},
        {"the memory ends, and a low byte of 0 hides the battle's characters",
         [](TalkEngine& e) {
             EXPECT_FALSE(e.MonoShown());
             Rendered(e);
             EXPECT_TRUE(Queued(kDarkLayer).empty());
             // Call 6 passes 256, whose low byte is 0, and that hides; call 7 passes 1 and shows.
             EXPECT_EQ(g_sceneCalls.back(), "hide");
         }},
        {"the answer chosen names the staff roll's card, and the characters show again",
         [](TalkEngine& e) {
             EXPECT_EQ(e.GetChosen(), 0);
             EXPECT_EQ(e.staffRoll.cardOverride, "card_0");
             EXPECT_EQ(g_sceneCalls.back(), "show");
         }},
    };
    TalkEngine& engine = Begin(
        "Rio\r\nHello\\k"
        "\\@SQ_CALL@<3>Rio\r\nAside\\k"
        "\\@SQ_CALL@<4>\\@SQ_CALL@<1>Rio\r\nRemember\\k"
        "\\@SQ_CALL@<2>\\@SQ_CALL@<6>Now\\k"
        "\\@JUNCTION@<2,\"a\",\"b\">\\@SQ_CALL@<5>\\@SQ_CALL@<7>Chosen\\k\\e");
    ASSERT_TRUE(engine.companion.loaded);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.what);
        ASSERT_TRUE(FramesUntil(kTalkKeyWait, 60));
        page.check(engine);
        // The press leaves this key wait, so that FramesUntil finds the following page in the next
        // round and not the same one.
        Frame({kTalkKeyAdvance});
    }
}
// Made at first use and kept to the end of the run, so the pointer handed to the talk stays valid.
CNowLoading& LoadingScreen() {
    static CNowLoading screen;
    return screen;
}

// While a talk loads its resources it shows the game's loading screen over
// the talk and steps it from its start (so that it fades in only when the
// load takes a while); once loaded, neither.
TEST_F(TalkSceneTest, ALoadingTalkStepsAndShowsTheLoadingScreen) {
    TalkServices services;
    services.loadingScreen = [] { return &LoadingScreen(); };
    Talk_SetServices(services);
    WriteScript(kTestTalk, "Hello\\k");
    // Started step by step instead of with the fixture's Begin, because the test has to see the
    // talk while it is still loading.
    Talk_Start(0);
    TalkEngine& engine = *Talk_Engine();
    ASSERT_TRUE(engine.SetScriptFile(kTestTalk));
    engine.Begin();
    LoadingScreen().Restart();
    LoadingScreen().ShowAtOnce();
    const auto coverQueued = [] {
        // Null stands for the default list, the one Queued reads.
        DrawList_Reset(nullptr);
        Talk_Draw();
        return !Queued(kNowLoadingLayer).empty();
    };
    Frame();
    ASSERT_EQ(engine.state, kTalkLoading);
    EXPECT_TRUE(coverQueued()) << "the loading screen over the loading talk";
    // Up to ten frames are given to the load, and the assertion below catches one that has not
    // ended by then.
    for (int32_t i = 0; i < 10 && engine.resourceMode != kTalkResourceNone; ++i) Frame();
    ASSERT_EQ(engine.resourceMode, kTalkResourceNone);
    const int32_t counter = LoadingScreen().counter;
    EXPECT_GE(counter, 1) << "stepped while the talk loaded";
    EXPECT_LT(counter, kNowLoadingFadeEnd) << "from its start when the load began";
    Frame();
    EXPECT_EQ(LoadingScreen().counter, counter) << "a loaded talk leaves the loading screen be";
    EXPECT_FALSE(coverQueued());
    DrawList_Reset(nullptr);
}

}  // namespace

