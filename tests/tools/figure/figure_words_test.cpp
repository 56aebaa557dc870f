// Character descriptions painted from a figure: the practice fighter builds
// with pictures from poses and in-betweens, boxes from its limbs and tinted
// colour sets; the figure words name their faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "chara_description.h"
#include "figure_palette.h"
#include "support/temp_folder.h"

namespace {

const std::string kData = TALVORIN_FIGURE_TEST_DATA;

TEST(FigureWords, APracticeFighterBuildsFromItsFigure) {
    CharaBuild build;
    std::string error;
    ASSERT_TRUE(CharaDescription_BuildFile(kData + "/dummy.txt", &build, &error)) << error;
    // Pictures sized by what was painted: about 290 pixels tall, the foot
    // point near the bottom.
    const BmpCutImage* stand = BmpCut_Image(&build.cuts, 0);
    ASSERT_TRUE(stand);
    const BmpCutBounds bounds = stand->Bounds();
    EXPECT_GT(bounds.bottom - bounds.top, 280);
    EXPECT_LT(bounds.bottom - kBmpCutFootY, 8);
    // The two colour sets differ where they were tinted, and share the
    // smooth edge entries (1-3, before the runs) at partial alpha.
    const BmpCutPalette& first = build.palettes.palettes[0];
    const BmpCutPalette& second = build.palettes.palettes[1];
    EXPECT_NE(first[5 * 4], second[5 * 4]);
    for (int i = 0; i < kFigureEdgeCount; ++i) {
        EXPECT_EQ(first[size_t(1 + i) * 4 + 3], kFigureEdgeAlpha[i]);
        EXPECT_EQ(second[size_t(1 + i) * 4 + 3], kFigureEdgeAlpha[i]);
    }
    // The jab's frames: the in-between and the full reach. The fist's attack
    // box reaches past the body, and the arm held out makes the jab's hurt
    // boxes reach further than the in-between's.
    const Kdx6Pattern& jab = *build.patterns->patterns[1];
    const Kdx6Frame& wind = *jab.frames[0];
    const Kdx6Frame& hit = *jab.frames[1];
    ASSERT_TRUE(hit.attackBoxes[0] && hit.at && wind.hurtBoxes[0] && hit.hurtBoxes[0] && hit.hurtBoxes[1]);
    EXPECT_FALSE(wind.attackBoxes[0]);
    EXPECT_EQ(hit.at->at, 300);
    const Kdx6Box& fist = *hit.attackBoxes[0];
    const Kdx6Box& body = *hit.hurtBoxes[0];
    EXPECT_GT(fist.right, body.right + 60);
    EXPECT_LT(fist.top, -180);
    EXPECT_GT(fist.bottom, -240);
    int windReach = -1000, hitReach = -1000;
    for (size_t i = 1; i < 9; ++i) {
        if (wind.hurtBoxes[i]) windReach = std::max<int>(windReach, wind.hurtBoxes[i]->right);
        if (hit.hurtBoxes[i]) hitReach = std::max<int>(hitReach, hit.hurtBoxes[i]->right);
    }
    EXPECT_GT(hitReach, windReach + 20);
    EXPECT_GE(hitReach, fist.right - 8);
    // The push box runs from the top of the torso down to the floor.
    EXPECT_GE(body.bottom, -2);
    EXPECT_LE(body.top, -220);
    EXPECT_GE(body.top, -260);
    // The select face is the portrait pose, large on its plate.
    ASSERT_EQ(build.portrait.width, 256);
    int painted = 0;
    for (uint32_t pixel : build.portrait.argb) painted += pixel != build.portrait.argb[0];
    EXPECT_GT(painted, 256 * 384 / 8);
}

// The cockpit sheet: each side's bust fades out towards the screen's centre
// (the right side's block is the left's mirror), name plates on row 224,
// the icon at (64, 240) and the gauge pips at (0, 240), (8, 240) and
// (16, 240), nothing else below the busts.
TEST(FigureWords, TheCockpitSheetHoldsBothBustsPlatesAndIcon) {
    CharaBuild build;
    std::string error;
    ASSERT_TRUE(CharaDescription_BuildFile(kData + "/dummy.txt", &build, &error)) << error;
    const ImagePixels& sheet = build.cockpit;
    ASSERT_EQ(sheet.width, 256);
    ASSERT_EQ(sheet.height, 256);
    const auto alpha = [&](int x, int y) { return sheet.argb[size_t(y * 256 + x)] >> 24; };
    for (int y : {20, 60, 100}) {
        EXPECT_GT(alpha(10, y), 200u) << y;
        EXPECT_EQ(alpha(250, y), 0u) << y;
        for (int x = 0; x < 256; x += 5) EXPECT_EQ(sheet.argb[size_t(y * 256 + x)], sheet.argb[size_t((112 + y) * 256 + 255 - x)]);
    }
    for (int x : {4, 64, 124, 132, 192, 252}) EXPECT_EQ(alpha(x, 232), 255u) << x;
    EXPECT_EQ(alpha(80, 248), 255u);
    for (int x : {2, 10, 18}) EXPECT_EQ(alpha(x, 248), 255u) << x;
    for (int x : {7, 15, 30, 200}) EXPECT_EQ(alpha(x, 248), 0u) << x;
    // The lit and pending pips are orbs of their own colours over the
    // empty pip's dark socket.
    const auto rgb = [&](int x, int y) { return sheet.argb[size_t(y * 256 + x)] & 0xFFFFFFu; };
    EXPECT_NE(rgb(2, 248), rgb(10, 248));
    EXPECT_NE(rgb(10, 248), rgb(18, 248));
}

// Talk faces: one standing picture a face number, see-through around the
// figure, which stands on the bottom edge.
TEST(FigureWords, TalkFacesStandOnSeeThroughPictures) {
    std::ifstream in(kData + "/dummy.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text += "\ntalkface 3 jab\ntalkface 0 stand\n";
    CharaBuild build;
    std::string error;
    ASSERT_TRUE(CharaDescription_Build(text, &build, &error, kData)) << error;
    ASSERT_EQ(build.talkFaces.size(), 2u);
    for (const auto& [face, picture] : build.talkFaces) {
        SCOPED_TRACE(face);
        ASSERT_EQ(picture.width, 360);
        ASSERT_EQ(picture.height, 600);
        const auto alpha = [&argb = picture.argb](int x, int y) { return argb[size_t(y * 360 + x)] >> 24; };
        EXPECT_EQ(alpha(0, 0), 0u);
        EXPECT_EQ(alpha(359, 300), 0u);
        int bottom = 0, opaque = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 360; ++x)
                if (alpha(x, y) == 255) {
                    ++opaque;
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(opaque, 360 * 600 / 20);
        EXPECT_GE(bottom, 600 - 12) << "standing on the bottom edge";
    }
    EXPECT_NE(build.talkFaces.at(0).argb, build.talkFaces.at(3).argb);
}

// The online files' words: the avatar's patterns are its own, its pictures
// the fighter's poses painted again at its scale; a colour part lists every
// index of its groups; a fighter with a portrait gets a dot face.
TEST(FigureWords, TheAvatarIsTheFighterSmallerAndColourPartsListTheirGroups) {
    std::ifstream in(kData + "/dummy.txt", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    text += "colourpart skin\ncolourpart shirt hair\navatar 1/2\npattern 0 stand\nframe 0 10 next\nframe 2 5 loop 0\n";
    CharaBuild build;
    std::string error;
    ASSERT_TRUE(CharaDescription_Build(text, &build, &error, kData)) << error;
    ASSERT_TRUE(build.avatarPatterns && build.avatarPatterns->patterns[0]);
    EXPECT_EQ(build.avatarPatterns->patterns[0]->frames.size(), 2u);
    EXPECT_FALSE(build.avatarPatterns->patterns[1]) << "the jab stays the fighter's";
    ASSERT_TRUE(build.patterns->patterns[1]);
    const BmpCutImage* full = BmpCut_Image(&build.cuts, 0);
    const BmpCutImage* small = BmpCut_Image(&build.avatarCuts, 0);
    ASSERT_TRUE(full && small && BmpCut_Image(&build.avatarCuts, 2));
    EXPECT_FALSE(BmpCut_Image(&build.avatarCuts, 1)) << "only the pictures the avatar shows";
    const int fullHeight = full->Bounds().bottom - full->Bounds().top;
    const int smallHeight = small->Bounds().bottom - small->Bounds().top;
    EXPECT_NEAR(smallHeight, fullHeight / 2, 4);

    ASSERT_EQ(build.colourParts.size(), 2u);
    const std::vector<int>& skin = build.colourParts[0];
    const std::vector<int>& shirtAndHair = build.colourParts[1];
    ASSERT_FALSE(skin.empty());
    for (size_t i = 1; i < skin.size(); ++i) EXPECT_EQ(skin[i], skin[i - 1] + 1) << "one run of indices";
    EXPECT_GT(shirtAndHair.size(), skin.size());
    for (const int index : shirtAndHair) EXPECT_EQ(std::count(skin.begin(), skin.end(), index), 0) << index;

    ASSERT_EQ(build.dotFace.width, kCharaDotFaceSize);
    ASSERT_EQ(build.dotFace.height, kCharaDotFaceSize);
    EXPECT_GT(std::count_if(build.dotFace.indices.begin(), build.dotFace.indices.end(), [](uint8_t i) { return i; }),
              kCharaDotFaceSize * kCharaDotFaceSize / 3);
}

TEST(FigureWords, FaultsNameTheLine) {
    const TempFolder folder("figure-words");
    folder.Write("broken.fig", "group g 3\nbone a - 0 10\nlimb a h 4 4\n");
    std::filesystem::copy_file(kData + "/dummy.fig", folder / "dummy.fig");
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"figure missing.fig\n", "line 1: cannot read missing.fig"},
        {"colours 1\nfigure broken.fig\n", "line 2: broken.fig line 3: group 'h' is not defined"},
        {"colours 1\ntint 0 skin 1 2 3\n", "line 2: tint needs a figure"},
        {"colours 1\nfigure dummy.fig\ntint 1 skin 1 2 3\n", "line 3: tint needs a colour set, a group and red, green, blue 0-255"},
        {"colours 1\nfigure dummy.fig\ntint 0 cape 1 2 3\n", "line 3: group 'cape' is not in the figure"},
        {"picture 0 pose stand\n", "line 1: picture pose needs a figure"},
        {"figure dummy.fig\npicture 0 pose sit\n", "line 2: pose 'sit' is not in the figure"},
        {"figure dummy.fig\npicture 0 tween stand jab 3/2\n", "line 2: tween needs k/m with 0 <= k <= m"},
        {"figure dummy.fig\npicture 0 tween stand jab 1\n", "line 2: tween needs k/m with 0 <= k <= m"},
        {"colours 1\nfigure dummy.fig\ncolour 0 5 1 2 3\n", "line 3: index 5 belongs to a figure"},
        {"picture 0 8 8\npattern 0 p\nframe 0 1 stop\nhurt limbs\n",
         "line 4: hurt limbs needs a frame whose picture is painted from a pose"},
        {"figure dummy.fig\npicture 0 pose stand\npattern 0 p\nframe 0 1 stop\nattack limb tail\n",
         "line 5: bone 'tail' is not in the figure"},
        {"figure dummy.fig\npicture 0 pose stand\npicture 0 8 8\npattern 0 p\nframe 0 1 stop\nbody limbs\n",
         "line 6: body limbs needs a frame whose picture is painted from a pose"},
        {"name x\ncolours 1\nfigure dummy.fig\npicture 0 pose stand\nnumber 2\n", "a character with a number needs a portrait"},
        {"talkface 0 stand\n", "line 1: talkface needs a figure"},
        {"figure dummy.fig\ntalkface -1 stand\n", "line 2: talkface needs a face number 0-999"},
        {"figure dummy.fig\ntalkface 1 sit\n", "line 2: pose 'sit' is not in the figure"},
        {"colourpart skin\n", "line 1: colourpart needs a figure"},
        {"figure dummy.fig\ncolourpart skin cape\n", "line 2: group 'cape' is not in the figure"},
        {"figure dummy.fig\ncolourpart\n", "line 2: colourpart needs a group"},
        {"avatar 3/2\n", "line 1: avatar needs a scale k/m with 0 < k <= m"},
        {"avatar 1\n", "line 1: avatar needs a scale k/m with 0 < k <= m"},
        {"avatar 1/2\navatar 1/2\n", "line 2: a character has one avatar"},
        {"name x\ncolours 1\npicture 0 8 8\navatar 1/2\npattern 0 p\nframe 0 1 stop\npattern 1 q\n",
         "avatar: picture 0 is not painted from a pose"},
    };
    for (const Case& c : cases) {
        CharaBuild build;
        std::string error;
        EXPECT_FALSE(CharaDescription_Build(c.text, &build, &error, folder.Path().string())) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
