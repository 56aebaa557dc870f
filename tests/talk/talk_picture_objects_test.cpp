// The talk's still pictures: fade-time codes, shows and hides, the sprite
// draw (anchors, mirror, tint, layers), failed loads, delayed faces and the
// character shakes.
#include "talk_media_fixture.h"

#include <filesystem>
#include <functional>

#include "gfx/dx_prim.h"
#include "talk/talk_picture_objects.h"

namespace {

// Drives the talk's picture objects directly, without a talk engine around them. A test writes its
// picture files first, because a show or a face change loads from disk, then steps the object with
// Update, one call to a frame, until its fade or shake is over. Draw queues a quad on the object's
// layer, and the tests read that quad back to compare place, size, colour and filter.
constexpr const char* kBgPath = "BattleRes/talk/st_bg/bg_a";
constexpr const char* kFacePath = "BattleRes/talk/st_face/0001/st_face_0001_000";

class TalkPictureTest : public TalkMediaTest {
protected:
    // Frames until the object no longer moves or fades.
    static int32_t FramesUntilIdle(CTalkCharaCGObject& object) {
        // The cap turns a fade that never ends into a count of 1000, which fails the caller's
        // comparison instead of hanging the run.
        int32_t frames = 0;
        while (object.IsBusy() && frames < 1000) {
            object.Update();
            ++frames;
        }
        return frames;
    }
    // A character showing face 0 of character 1 (300 x 600) at left in.
    void ShowChara(CTalkChara& chara) {
        WritePicture(kFacePath, 300, 600);
        ASSERT_TRUE(chara.SetFace(1, 0, -1, -1));
        chara.EnterChara(11, TalkCharaEnterParam::FromPreset(0, 1));
    }
};

TEST_F(TalkPictureTest, FadeTimeCodesGiveTheirFramesAndAShowTakesThem) {
    struct Case {
        int32_t code, frames, loose;
    };
    const Case cases[] = {{0, 30, 30},  {1, 30, 30},  {2, 0, 0},    {3, 60, 60}, {4, 120, 120},
                          {5, 180, 180}, {6, 240, 240}, {7, 1, 30}, {-1, 1, 30}};
    WritePicture(kBgPath, 64, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TalkFadeTime_Frames(c.code), c.frames);
        EXPECT_EQ(TalkFadeTime_FramesLoose(c.code), c.loose);
        // A show value packs more than the time, as the 10 + code of the next test shows, so only
        // a single digit is a bare time code. Code 7 takes the strict count, 1 frame.
        if (c.code < 0 || c.code > 9) continue;
        CTalkBG bg;
        ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromValue(c.code)));
        EXPECT_EQ(FramesUntilIdle(bg), c.frames);
        EXPECT_EQ(bg.sprite.alpha, 255);
    }
}

TEST_F(TalkPictureTest, AKeptHideEndsOpaqueAndStillClearsThePicture) {
    WritePicture(kBgPath, 64, 32);
    for (int32_t code : {2, 0}) {
        SCOPED_TRACE(code);
        CTalkBG bg;
        ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromPreset(2)));
        ASSERT_TRUE(bg.HideBG(TalkBgParam::FromValue(10 + code)));
        // Alpha is read before each Update, so it must be 255 on every frame that still has the
        // picture. Thirty updates are just enough for code 0.
        for (int32_t frame = 0; frame < 30 && bg.HasTexture(); ++frame) {
            EXPECT_EQ(bg.sprite.alpha, 255);
            bg.Update();
        }
        EXPECT_FALSE(bg.HasTexture()) << "the hide cleared the picture";
        EXPECT_FALSE(bg.HideBG(TalkBgParam{})) << "nothing left to hide";
    }
}

TEST_F(TalkPictureTest, ANewBackgroundShownDuringAHideStays) {
    WritePicture(kBgPath, 64, 32);
    CTalkBG bg;
    ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromPreset(2)));
    ASSERT_TRUE(bg.HideBG(TalkBgParam::FromPreset(0)));
    ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromPreset(0)));
    // Forty updates outlast the 30 frames of time code 0, so a clear still pending from the hide
    // would have taken the picture by now.
    for (int32_t frame = 0; frame < 40; ++frame) bg.Update();
    EXPECT_TRUE(bg.HasTexture());
    EXPECT_EQ(bg.sprite.alpha, 255);
}

TEST_F(TalkPictureTest, SpritesDrawAtTheirAnchorsLayersAndColours) {
    UseConfig();
    WritePicture(kBgPath, 200, 100);
    WritePicture("BattleRes/talk/st_ev/ev_a", 100, 50);
    CTalkBG bg;
    ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromPreset(2)));
    CTalkChara chara;
    ShowChara(chara);
    CTalkSpeakerCG speaker;
    ASSERT_TRUE(speaker.SetImage(1, 0));
    // Start and end are equal, so the speaker stands in place without an Update.
    TalkTransition at;
    at.startX = at.endX = 100;
    at.startY = at.endY = 50;
    at.startAlpha = at.endAlpha = 255;
    speaker.ShowSpeaker(at, 200, 180);
    // Colours of the tint 255 at full alpha, halved by the multiplier 128.
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    // 255 * 128 / 256 = 127, or 0x7F, in each colour. The multipliers leave alpha alone, and 256
    // is the neutral value.
    constexpr uint32_t kDimmed = 0xFF7F7F7Fu;
    constexpr uint8_t kLinear = 2;

    struct Case {
        const char* what;
        std::function<void()> change;
        CTalkCharaCGObject* object;
        int32_t layer;
        TalkQuad quad;
    };
    // The cases build on each other: a change stays on the sprite until a later case undoes it, so
    // their order matters. The character's bottom centre is at 320, 736, which puts a 300 x 600
    // picture at 320 - 150 = 170 and 736 - 600 = 136. Mirrored, the quad starts at its right edge,
    // 470, with width -300.
    const Case cases[] = {
        {"background centred", [] {}, &bg, 256, {540, 310, 200, 100, kWhite, kLinear}},
        {"character from its bottom centre", [] {}, &chara, 550, {170, 136, 300, 600, kWhite, kLinear}},
        {"mirrored over the same rectangle", [&] { chara.SetMirrorCode(1); }, &chara, 550,
         {470, 136, -300, 600, kWhite, kLinear}},
        {"dimmed", [&] { chara.sprite.redMul = chara.sprite.greenMul = chara.sprite.blueMul = 128; }, &chara, 550,
         {470, 136, -300, 600, kDimmed, kLinear}},
        {"half size", [&] {
             // Scaling keeps the bottom centre: at 50 per cent the left edge is 320 - 75 = 245 and
             // the top 736 - 300 = 436.
             chara.SetMirrorCode(0);
             chara.sprite.scale = 50;
         },
         &chara, 550, {245, 436, 150, 300, kDimmed, kLinear}},
        {"tinted and faded", [&] {
             chara.sprite.scale = 100;
             chara.sprite.redMul = chara.sprite.greenMul = chara.sprite.blueMul = 256;
             chara.sprite.red = 0x40;
             chara.sprite.alpha = 0x80;
         },
         &chara, 550, {170, 136, 300, 600, 0x8040FFFFu, kLinear}},
        {"shifted right by half", [&] { chara.sprite.hAnchor = 1; }, &chara, 550,
         {320, 136, 300, 600, 0x8040FFFFu, kLinear}},
        {"speaker from its top-left at its own size", [] {}, &speaker, 770, {100, 50, 200, 180, kWhite, kLinear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Draw queues with the linear filter, so another mode is set first to show that Draw puts
        // it back.
        const uint8_t filter = Dx_SetCurrentFilterMode(1);
        c.object->Draw(0, 0);
        EXPECT_EQ(Dx_GetCurrentFilterMode(), 1) << "the filter is restored";
        Dx_SetCurrentFilterMode(filter);
        EXPECT_EQ(QueuedAndReset(c.layer), std::vector<TalkQuad>{c.quad});
    }

    struct EventCase {
        int32_t value, layer, frames;
    };
    // The tens digit picks the fade and the ones digit the layer: 53 fades for 180 frames on layer
    // 460. Event pictures have their own times: the 2 of 26 gives 30 frames, where fade-time code
    // 2 gives 0.
    for (const EventCase& c : {EventCase{53, 460, 180}, EventCase{7, 780, 30}, EventCase{42, 500, 120},
                               EventCase{61, 590, 240}, EventCase{26, 780, 30}}) {
        SCOPED_TRACE(c.value);
        CTalkEventCG event;
        ASSERT_TRUE(event.ShowEventCG("ev_a", TalkEventShowParam::FromValue(c.value)));
        EXPECT_EQ(FramesUntilIdle(event), c.frames);
        event.Draw(0, 0);
        EXPECT_EQ(QueuedAndReset(c.layer), (std::vector<TalkQuad>{{590, 335, 100, 50, kWhite, kLinear}}));
    }
}

TEST_F(TalkPictureTest, APictureThatFailsToLoadLeavesNoTextureAndDoesNothing) {
    WritePicture(kBgPath, 64, 32);
    CTalkBG bg;
    ASSERT_TRUE(bg.ShowBG("bg_a", TalkBgParam::FromPreset(2)));
    // The old picture goes although the new one can't be loaded, so the calls below run on an
    // empty object.
    EXPECT_FALSE(bg.ShowBG("missing", TalkBgParam::FromPreset(0)));
    EXPECT_FALSE(bg.HasTexture()) << "the old picture was freed";
    bg.Update();
    bg.Draw(0, 0);
    EXPECT_TRUE(Quads(256).empty());
    EXPECT_FALSE(bg.IsBusy());
    EXPECT_FALSE(bg.HideBG(TalkBgParam{}));
    CTalkEventCG event;
    EXPECT_FALSE(event.HideEventCG(TalkEventHideParam{}));
    // Names far past any path the file layer could hold are refused before a
    // path is built from them.
    EXPECT_FALSE(bg.ShowBG(std::string(kTalkPicturePathCapacity, 'a').c_str(), TalkBgParam{}));
    EXPECT_FALSE(bg.HasTexture());
}

TEST_F(TalkPictureTest, FacesLoadOnlyOnAChangeAndDelayedFacesWaitForTheirCountdown) {
    WritePicture(kFacePath, 30, 60);
    WritePicture("BattleRes/talk/st_face/0001/st_face_0001_001", 30, 60);
    CTalkChara chara;
    ASSERT_TRUE(chara.SetFace(1, 0, 1, 2));
    EXPECT_EQ(chara.sprite.layer, 550);
    // With the file gone a second load of face 0 would fail, so the success below proves that none
    // was tried.
    std::filesystem::remove(gameFolder / (std::string(kFacePath) + ".png"));
    EXPECT_TRUE(chara.SetImage(1, 0)) << "the same face loads nothing";
    EXPECT_TRUE(chara.HasTexture());

    std::vector<int32_t> faces;
    for (int32_t frame = 0; frame < 4; ++frame) {
        chara.Update();
        faces.push_back(chara.subId);
    }
    // The countdown of 2 lets two updates pass, and the third changes the face.
    EXPECT_EQ(faces, (std::vector<int32_t>{0, 0, 1, 1}));

    ASSERT_TRUE(chara.SetFace(-1, -1, 0, 0)) << "face -1 only schedules";
    EXPECT_EQ(chara.subId, 1);
    chara.TickDelayedFace(false);
    EXPECT_EQ(chara.subId, 0);
    EXPECT_FALSE(chara.HasTexture()) << "face 0 was removed from disk, so the load failed";
    EXPECT_FALSE(chara.SetImage(1, 0)) << "no change answers whether a picture is loaded";
}

TEST_F(TalkPictureTest, CharacterShakesFollowTheirKindAndTheMirror) {
    struct Case {
        bool mirrored;
        int32_t kind, runs;
        bool vertical;
        int32_t sign, period;
    };
    // Kinds 1 and 2 shake vertically, 3 and 4 horizontally, and 12 and 14 run with half the
    // period. A mirrored character swaps left and right, so 3 runs as 4 and 13 as 14, while a kind
    // such as 7 or -3 runs as 1.
    const Case cases[] = {
        {false, 1, 1, true, -1, 12},  {false, 2, 2, true, 1, 12},   {false, 3, 3, false, -1, 12},
        {true, 3, 4, false, 1, 12},   {true, 4, 3, false, -1, 12},  {false, 12, 12, true, 1, 6},
        {true, 13, 14, false, 1, 6},  {true, 7, 1, true, -1, 12},   {true, 15, 1, true, -1, 12},
        {true, -3, 1, true, -1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.mirrored ? " mirrored" : ""));
        CTalkChara chara;
        ShowChara(chara);
        ASSERT_TRUE(chara.StartShake(c.mirrored, c.kind));
        EXPECT_EQ(chara.shake.kind, c.runs);
        std::vector<int32_t> offsets;
        for (int32_t frame = 1; frame <= 24; ++frame) {
            chara.Update();
            EXPECT_EQ(c.vertical ? chara.shake.x : chara.shake.y, 0);
            // The offset is 28 at half the period and 40 at the full one: frames 6 and 12, or 3
            // and 6 for the quick kinds.
            if (frame == c.period / 2 || frame == c.period) offsets.push_back(c.vertical ? chara.shake.y : chara.shake.x);
        }
        EXPECT_EQ(offsets, (std::vector<int32_t>{28 * c.sign, 40 * c.sign}));
        EXPECT_TRUE(chara.IsBusy());
        // With either period the shake lasts 24 frames, and the 25th update ends it.
        chara.Update();
        EXPECT_EQ(chara.shake.kind, 0);
        EXPECT_FALSE(chara.IsBusy());
    }
    // Unknown kinds of a character that is not mirrored run no course.
    CTalkChara chara;
    ShowChara(chara);
    ASSERT_TRUE(chara.StartShake(false, 9));
    EXPECT_EQ(chara.shake.kind, 1);
    // Kind 1 is stored, but the first update drops it without an offset, unlike the mirrored
    // characters above, which do shake.
    chara.Update();
    EXPECT_EQ(chara.shake.kind, 0);
    EXPECT_EQ(chara.shake.x | chara.shake.y, 0);
}

}  // namespace
