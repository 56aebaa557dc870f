// The sample fighter built by talvorin-chara's description reader loads back
// through the game's loaders and animates.
#include <gtest/gtest.h>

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
    CharaBuild build;
    std::string error;
    EXPECT_FALSE(CharaDescription_Build("name x\nunit 24\n", &build, &error));
    EXPECT_EQ(error, "line 2: unit must divide 256");
    EXPECT_FALSE(CharaDescription_Build("name x\nframe 0 1 next\n", &build, &error));
    EXPECT_EQ(error, "line 2: frame needs a pattern");
}

}  // namespace
