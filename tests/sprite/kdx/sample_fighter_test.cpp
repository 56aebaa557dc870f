// The sample fighter built by talvorin-chara's description reader loads back
// through the game's loaders and animates.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "sample_fighter_fixture.h"
#include "sprite/chara_palette.h"
#include "sprite/kdx6_project.h"
#include "sprite/kdx6_step.h"

namespace {

TEST(SampleFighter, BuildsLoadsAndWalks) {
    KdxSampleOnDisk sample("kdx_sample");
    ASSERT_TRUE(sample.Write());
    const auto project = KDX6_LoadProject(sample.Path("sample.kdx6").c_str());
    ASSERT_TRUE(project);
    const auto list = KDX6_LoadData(*project);
    ASSERT_TRUE(list);
    const auto cuts = BmpCut_LoadFile(*project);
    ASSERT_TRUE(cuts);
    EXPECT_EQ(cuts->imageCount, 10);  // one image per picture of the description
    EXPECT_EQ(cuts->palettedPageLimit, UINT32_MAX);
    CCharaPalette palette;
    ASSERT_EQ(palette.LoadFile(sample.Path("sample.pal").c_str(), 0), 1);
    // Colour 1 repaints the shirt (index 2) green.
    EXPECT_EQ((*palette.Buffer(1))[0][2 * 4 + 1], 160);
    for (int p = 0; p <= 4; ++p) EXPECT_TRUE(Kdx6PatternList_GetFrame(list.get(), p, 0)) << p;
    const Kdx6Frame* punch = Kdx6PatternList_GetFrame(list.get(), 3, 1);
    ASSERT_TRUE(punch && punch->at);
    EXPECT_EQ(punch->at->at, 80);
    EXPECT_TRUE(Kdx6Box_IsValid(punch->attackBoxes[0].get()));
    // The walk loops through its four frames, nine steps each (a frame of
    // duration 8 entered by its end action).
    Kdx6AnimCursor cursor;
    cursor.data = list.get();
    cursor.pendingPattern = 1;
    std::vector<int> frames;
    for (int i = 0; i < 75; ++i) {
        Kdx6StepEvents e;
        KDX6_FrameStep(&cursor, &e);
        if (e.frameChanged) frames.push_back(cursor.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(SampleFighter, DescriptionErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"name x\nunit 24\n", "line 2: unit must divide 256"},
        {"name x\nframe 0 1 next\n", "line 2: frame needs a pattern"},
        {"name x\nstrike s damage 10 stop huge\n", "line 2: strike stop has a bad value"},
        {"pattern 0 p\nframe 0 1 stop\nattack 0 -10 10 0 nothing\n", "line 3: strike 'nothing' is not defined"},
        {"pattern 0 p\nframe 0 1 stop\nbody 0 -10 10 0\nbody 0 -10 10 0\n", "line 4: too many body boxes in the frame"},
        {"picture 0 8 8\nline 0 0 8 8 0 1\n", "line 2: line needs a picture and x0 y0 x1 y1 width index"},
        {"name x\ninclude missing.art\n", "line 2: cannot read missing.art"},
        {"name x\nthrowdamage 100\n", "line 2: throwdamage needs a frame"},
        {"pattern 0 p\nframe 0 1 stop\nthrowdamage -5\n", "line 3: throwdamage needs a damage of 0 or more"},
        {"pattern 0 p\nframe 0 1 stop\nthrowdamage 100 stop\n", "line 3: throwdamage stop has a bad value"},
        {"pattern 0 p\nframe 0 1 stop\nthrowdamage 100 spin 2\n", "line 3: throwdamage key 'spin' is unknown"},
    };
    for (const Case& c : cases) {
        CharaBuild build;
        std::string error;
        EXPECT_FALSE(CharaDescription_Build(c.text, &build, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The frame words reach the records the battle reads: hurt box 0 is the
// body and 1-8 the hurt boxes, a strike fills the attack record, and the
// motion state carries the attack length, neutral flag, posture, guard and
// body state, and throw damage fills the frame's events. Pictures may come
// from an included file.
TEST(SampleFighter, FrameWordsAndIncludedPicturesLoadBackFromDisk) {
    KdxSampleOnDisk disk("kdx_frame_words");
    const std::string art = "picture 0 32 32\nline 2 30 30 2 4 1\n";
    std::ofstream(disk.Path("x.art")) << art;
    std::ofstream(disk.Path("x.txt")) << "name x\ncolours 1\ninclude x.art\n"
                                         "strike s damage 450 minimum 20 stop heavy hits 2 mark 1 vectors 1 3 2 "
                                         "guardvectors 5 6 7 guard low\n"
                                         "pattern 0 stand\nframe 0 5 stop\nbody -20 -100 20 0\n"
                                         "hurt -18 -120 18 0\nhurt 10 -90 40 -70\nattack 12 -90 50 -70 s\n"
                                         "length 3\nfree\nstance crouch\nguard crouch\nstate 4\n"
                                         "throwdamage 1200 stop 6 sound 1\nthrowdamage 300\n";
    CharaBuild build;
    std::string error;
    ASSERT_TRUE(CharaDescription_BuildFile(disk.Path("x.txt"), &build, &error)) << error;
    ASSERT_TRUE(CharaDescription_Write(build, disk.Path("out"), &error)) << error;
    const auto project = KDX6_LoadProject(disk.Path("out/x.kdx6").c_str());
    ASSERT_TRUE(project);
    const auto list = KDX6_LoadData(*project);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->patterns[0]->name, "stand");
    const Kdx6Frame* frame = Kdx6PatternList_GetFrame(list.get(), 0, 0);
    ASSERT_TRUE(frame && frame->at && frame->as);
    ASSERT_TRUE(Kdx6Box_IsValid(frame->hurtBoxes[0].get()));
    EXPECT_EQ(frame->hurtBoxes[0]->top, -100);
    EXPECT_EQ(frame->hurtBoxes[1]->top, -120);
    EXPECT_EQ(frame->hurtBoxes[2]->left, 10);
    EXPECT_EQ(frame->attackBoxes[0]->right, 50);
    const Kdx6AtRecord& at = *frame->at;
    EXPECT_EQ(at.at, 450);
    EXPECT_EQ(at.am, 20);
    EXPECT_EQ(at.hs, 2);
    EXPECT_EQ(at.ht, 2);
    EXPECT_EQ(at.hitEffect[0], 1);
    EXPECT_EQ(at.guard, 0x4u);
    const std::array<std::array<int16_t, 4>, 3> vectors = {{{1, 0, 5, 0}, {3, 0, 6, 0}, {2, 0, 7, 0}}};
    EXPECT_EQ(at.vectors, vectors);
    EXPECT_EQ(frame->as->aa, 3);
    EXPECT_EQ(frame->as->cs, 1);
    EXPECT_EQ(frame->as->ss, 2);
    EXPECT_EQ(frame->as->flags0, 0x80000200u) << "a free ground frame may guard";
    EXPECT_EQ(frame->as->mv, 4);
    // Each throwdamage fills the next event slot with a grab event of
    // throw damage: kind 5, subkind 1, then damage, -, hit stop, sound.
    ASSERT_TRUE(frame->efs[0] && frame->efs[1]);
    EXPECT_FALSE(frame->efs[2]);
    const Kdx6EfRecord& slam = *frame->efs[0];
    EXPECT_EQ(slam.type, 5);
    EXPECT_EQ(slam.number, 1);
    EXPECT_EQ(slam.parameters, (std::array<int32_t, 12>{1200, 0, 6, 1}));
    EXPECT_EQ(frame->efs[1]->parameters, (std::array<int32_t, 12>{300}));
    // The line from the bottom left to the top right corner paints the
    // middle, not the top left corner (seen in the portrait, three times
    // the picture's size at the bottom middle of a 256 x 384 plate).
    const auto pixel = [&](int x, int y) { return build.portrait.argb[size_t((288 + 3 * y) * 256 + 80 + 3 * x)]; };
    const uint32_t plate = pixel(2, 2);
    EXPECT_EQ(plate, build.portrait.argb[0]);
    EXPECT_NE(pixel(16, 16), plate);
    EXPECT_NE(pixel(4, 28), plate);
}

// What the battle needs of the game's fighters: a neutral standing pattern,
// the reaction patterns the vector table and the grab release name, frames
// that show pictures of their own, and attacks that land: every run of
// attack frames starts a new attack, and each attack has damage and a
// reaction for every posture.
TEST(SampleFighter, TheGamesFightersHaveTheFramesTheBattleReads) {
    for (const char* name : {"kesra", "ombrel"}) {
        SCOPED_TRACE(name);
        CharaBuild build;
        std::string error;
        ASSERT_TRUE(CharaDescription_BuildFile(std::string(TALVORIN_CHARA_SOURCES "/") + name + ".txt", &build, &error))
            << error;
        const Kdx6PatternList& list = *build.patterns;
        for (const int pattern : {0, 1, 2, 3, 4, 5, 7, 9, 12, 22, 24, 25, 26})
            EXPECT_TRUE(list.patterns[size_t(pattern)]) << pattern;
        for (const auto& frame : list.patterns[0]->frames) {
            ASSERT_TRUE(frame->as);
            EXPECT_EQ(frame->as->cs, 1);
            EXPECT_EQ(frame->as->ss, 0);
        }
        int attacks = 0;
        for (const auto& pattern : list.patterns) {
            if (!pattern) continue;
            bool attacking = false;
            for (const auto& frame : pattern->frames) {
                const int16_t sprite = frame->display.layers[0].sprite;
                EXPECT_GE(build.cuts.imageIndex[size_t(sprite)], 0) << pattern->name;
                const bool hasAttack = frame->at && Kdx6Box_IsValid(frame->attackBoxes[0].get());
                if (hasAttack && !attacking) {
                    ++attacks;
                    EXPECT_TRUE(frame->as && frame->as->aa > 0) << pattern->name;
                    EXPECT_GT(frame->at->at, 0) << pattern->name;
                    for (const auto& row : frame->at->vectors) EXPECT_GT(row[0], 0) << pattern->name;
                }
                attacking = hasAttack;
            }
        }
        EXPECT_GE(attacks, 8);
    }
}

}  // namespace
