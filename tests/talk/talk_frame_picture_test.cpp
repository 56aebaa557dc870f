// A talk frame made of the talk's media alone, drawn on the headless OpenGL
// stack from the staged sample game: the courtyard background, an event
// picture behind the speakers, Kesra speaking at left in and Ombrel dimmed
// and mirrored at right in, the letterbox bars and the message window open
// with its balloon tail toward the speaker, against a stored half-size golden.
#include "gfx/golden_image.h"
#include "support/gl_picture.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "files/dx_file.h"
#include "gfx/draw_list.h"
#include "platform/os/folders.h"
#include "sprite/pani_anime.h"
#include "talk/talk_anime_objects.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_pattern_data.h"
#include "talk/talk_picture_objects.h"
#include "talk/talk_window_frame.h"

namespace {

// The fixture's screen size is also the row stride in the pixel probes below, so both must come
// from these constants.
constexpr int32_t kFrameWidthPx = 1280, kFrameHeightPx = 720;
constexpr int32_t kKesra = 0, kOmbrel = 1;
constexpr int32_t kDimmed = 128;

// Both tests share this stage: patterns supplies the data, manager creates animations from it, and
// the pictures, bars and window work on those. The first test draws the result, while the second
// only inspects the frames that were built.
class TalkFramePictureTest : public GlPictureTest<kFrameWidthPx, kFrameHeightPx> {
protected:
    // The game folder must be set before the configuration loads, because its path is relative.
    // Load returns a slot number or -1, hence the check against 0. A failed assertion here skips
    // the test body, but TearDown still runs.
    void SetUp() override {
        GlPictureTest::SetUp();
        Os_SetGameFolder(TALVORIN_TEXT_STAGE);
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DrawList_InitDefault();
        ASSERT_GE(g_TalkIniCache.Load(kTalkMessageConfig), 0);
    }
    // Teardown runs opposite to setup: pictures and animations go while the draw list and the
    // device still exist, and the base class comes last.
    void TearDown() override {
        for (CTalkCharaCGObject* object : Pictures()) object->Release();
        manager.Release();
        g_TalkIniCache.Clear();
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }
    // Update, Draw and Release all walk the pictures in this order, background first.
    std::vector<CTalkCharaCGObject*> Pictures() { return {&bg, &event, &left, &right}; }

    // Members are destroyed in reverse order, so the pattern data outlives the manager whose
    // animations were made from it.
    TalkPatternData patterns;
    CPaniData_AnimeManager manager;
    CTalkBG bg;
    CTalkEventCG event;
    CTalkChara left, right;
    CTalkCinemaScape bars;
    TalkWindowFrame window;
};

TEST_F(TalkFramePictureTest, ATalkFrameOfPicturesBarsAndWindowMatchesItsGolden) {
    ASSERT_TRUE(patterns.LoadPatternData());
    CPaniData* data = patterns.Data();
    CPaniData_Anime* barsAnime = manager.AddAnime(data, "cinesco");
    CPaniData_Anime* windowAnime = manager.AddAnime(data, "window");
    CPaniData_Anime* secondAnime = manager.AddAnime(data, "window2");
    CPaniData_Anime* tailAnime = manager.AddAnime(data, "tail");

    ASSERT_TRUE(bg.ShowBG("bg_courtyard", TalkBgParam::FromPreset(0)));
    ASSERT_TRUE(event.ShowEventCG("ev_sunset", TalkEventShowParam::FromValue(3)));
    EXPECT_EQ(event.sprite.layer, 460);
    // The two entrances differ only in the first preset value: 0 settles at x 320 unmirrored, 1 at
    // x 960 (1280 - 320) mirrored.
    ASSERT_TRUE(left.SetFace(kKesra, 0, -1, -1));
    left.EnterChara(1, TalkCharaEnterParam::FromPreset(0, 0));
    ASSERT_TRUE(right.SetFace(kOmbrel, 1, -1, -1));
    right.EnterChara(1, TalkCharaEnterParam::FromPreset(1, 0));
    // Giving the three channels the same multiplier darkens the picture without shifting its hue.
    right.sprite.redMul = right.sprite.greenMul = right.sprite.blueMul = kDimmed;

    bars.Init();
    // Bind comes before StartA because starting builds frames in the bound animation.
    bars.Bind(barsAnime, 0);
    bars.StartA();
    window.Bind(windowAnime, secondAnime, tailAnime, TalkWindowFrame::kStyleMessage);
    window.OpenWindow();
    window.SetWindow(0, 0, false);

    // Two seconds: every move and fade has ended, the bars stand and the
    // window idles with its tail.
    for (int32_t frame = 0; frame < 120; ++frame) {
        // Pictures and animations advance before the bars and the window that use those
        // animations, in the same order each frame.
        for (CTalkCharaCGObject* object : Pictures()) object->Update();
        for (CPaniData_Anime* anime : {barsAnime, secondAnime, tailAnime}) anime->Update();
        bars.Update();
        window.Update();
    }
    // These checks separate timing from drawing: if they pass and the golden still differs, the
    // objects had settled and the drawing is what changed.
    for (CTalkCharaCGObject* object : Pictures()) EXPECT_FALSE(object->IsBusy());
    EXPECT_EQ(bars.state, CTalkCinemaScape::kDone);
    EXPECT_EQ(window.state, TalkWindowFrame::kIdle);
    EXPECT_EQ(left.sprite.x, 320);
    EXPECT_EQ(right.sprite.x, 960);
    EXPECT_EQ(right.sprite.mirror, 1);
    EXPECT_EQ(left.sprite.mirror, 0);

    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    // The draw calls queue on the default draw list, so the flush has to come before the picture
    // is read back.
    for (CTalkCharaCGObject* object : Pictures()) object->Draw(0, 0);
    manager.Draw();
    DrawList_Flush(nullptr);
    const ImagePixels screen = Picture();
    // The bars cover the top and bottom rows whatever lies under them.
    EXPECT_EQ(screen.argb[size_t(10) * kFrameWidthPx + 640] & 0xFFFFFFu, 0u);
    // Row 710, column 640 is index 710 * 1280 + 640 = 909440. The mask drops alpha, so only the
    // colour has to be black.
    EXPECT_EQ(screen.argb[size_t(kFrameHeightPx - 10) * kFrameWidthPx + 640] & 0xFFFFFFu, 0u);
    ExpectMatchesGolden(ImageHalved(screen), std::string(TALVORIN_TALK_GOLDENS) + "/talk_frame.png");
}

// Every frame the animation objects and the window frame build names a
// pattern of the sample talk pattern data.
TEST_F(TalkFramePictureTest, ThePatternDataHoldsEveryFrameTheObjectsBuild) {
    ASSERT_TRUE(patterns.LoadPatternData());
    CPaniData* data = patterns.Data();
    std::vector<std::string> missing;
    int32_t frames = 0;
    // A negative pattern index means the name was not found in the data. Tags that are not frames,
    // and frames with an empty name, are skipped. An animation is checked again after each start,
    // so the count includes repeats.
    const auto check = [&](CPaniData_Anime* anime) {
        for (const auto& tag : anime->tags) {
            if (tag->kind != kPAniTagFrame || !*tag->PatternName()) continue;
            ++frames;
            if (tag->PatternIndex() < 0) missing.emplace_back(tag->PatternName());
        }
    };
    CPaniData_Anime* anime = manager.AddAnime(data, "objects");
    CTalkMessageKeyWaitMark mark;
    CTalkMessageKeyWaitMarkAuto autoMark;
    CTalkStageBgBoard board;
    CTalkTitle title;
    // One animation serves the four objects in turn, so it is checked right after each start,
    // before the next one can alter its tags.
    for (CTalkPAniObjectBase* object : std::initializer_list<CTalkPAniObjectBase*>{&mark, &autoMark, &board, &title}) {
        object->Attach(anime, 0);
        object->StartA();
        check(anime);
        object->StartB();
        check(anime);
    }
    bars.Init();
    bars.Bind(anime, 0);
    for (auto start : {&CTalkCinemaScape::StartA, &CTalkCinemaScape::ShowAtOnce, &CTalkCinemaScape::StartB}) {
        (bars.*start)();
        check(anime);
    }
    CPaniData_Anime* second = manager.AddAnime(data, "second");
    CPaniData_Anime* tail = manager.AddAnime(data, "tail");
    // Each style goes through three kinds on two sides, so SetWindow runs six times per style. The
    // front, second and tail animations are separate, and each is checked after the call that
    // builds it.
    for (int32_t style : {1, 2}) {
        window.Bind(anime, second, tail, style);
        window.OpenWindow();
        check(anime);
        window.ShowIdle();
        check(anime);
        window.OpenSecondary();
        check(second);
        window.CloseWindow();
        check(anime);
        for (int32_t kind = 0; kind < 3; ++kind)
            for (int32_t side = 0; side < 2; ++side) {
                window.SetWindow(kind, side, false);
                check(anime);
                check(tail);
            }
    }
    // Without this lower bound the test would also pass if nothing had been built, since the
    // missing list would be empty then too.
    EXPECT_GT(frames, 100);
    // Comparing with an empty list makes a failure print the missing names.
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
