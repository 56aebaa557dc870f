// Painting figures into palette indices: the palette runs, the shading,
// outlines and smooth edges, the boxes worked out from the limbs, and a
// picture taller than a cut page going through the cut-set files.
#include "figure_paint.h"

#include <gtest/gtest.h>

#include "figure_boxes.h"

namespace {

// A thick arm held out to the front 100 pixels up, a far-side arm behind it.
constexpr const char* kArms =
    "group skin 3\n"
    "group cloth 4\n"
    "bone arm_b - 0 60 back\n"
    "bone arm - 0 40\n"
    "bone fore arm 1 40\n"
    "limb arm_b cloth 30 30\n"
    "limb arm cloth 30 30\n"
    "limb fore skin 30 30\n"
    "pose reach root 0 100.3 arm 90 fore 90 arm_b 200\n";

struct Painted {
    Figure figure;
    FigurePalette layout;
    IndexPicture picture;

    explicit Painted(const std::string& text, const char* pose) {
        std::string error;
        EXPECT_TRUE(Figure_Read(text, &figure, &error)) << error;
        EXPECT_TRUE(FigurePalette_Lay(figure, 4, 1, &layout));
        picture = FigurePaint_Indices(figure, figure.poses.at(pose), layout);
    }
    // The index at a point given from the foot point (y down).
    int At(int x, int y) const { return picture.At(picture.originX + x, picture.originY + y); }
};

TEST(FigurePalette, TintsFillEachGroupsRunAndEdgesAreTheOutlineAtPartialAlpha) {
    Figure figure;
    std::string error;
    ASSERT_TRUE(Figure_Read(kArms, &figure, &error)) << error;
    FigurePalette layout;
    ASSERT_TRUE(FigurePalette_Lay(figure, 4, 1, &layout));
    // skin: 3 near, 3 far, outline = 4..10; cloth: 4 + 4 + 1 = 11..19.
    EXPECT_EQ(layout.Shade(0, 0, false), 4);
    EXPECT_EQ(layout.Shade(0, 0, true), 7);
    EXPECT_EQ(layout.Outline(0), 10);
    EXPECT_EQ(layout.Shade(1, 3, true), 18);
    EXPECT_EQ(layout.Outline(1), 19);
    EXPECT_EQ(layout.end, 20);
    BmpCutPalette palette = BmpCut_GreyRamp();
    FigurePalette_Tint(layout, 1, 200, 100, 40, &palette);
    FigurePalette_Edges(1, &palette);
    const auto entry = [&](int index) { return &palette[size_t(index) * 4]; };
    const auto brightness = [&](int index) { return entry(index)[0] + entry(index)[1] + entry(index)[2]; };
    // The base colour is the second shade; shades darken down the run, the
    // far side is darker than the near, the outline darkest of all.
    EXPECT_EQ(entry(12)[0], 200);
    EXPECT_EQ(entry(12)[1], 100);
    EXPECT_EQ(entry(12)[2], 40);
    for (int shade = 0; shade < 3; ++shade) EXPECT_GT(brightness(11 + shade), brightness(12 + shade)) << shade;
    for (int shade = 0; shade < 4; ++shade) EXPECT_LT(brightness(15 + shade), brightness(11 + shade)) << shade;
    EXPECT_EQ(entry(19)[0], 50);
    for (int index = 11; index <= 19; ++index) EXPECT_EQ(entry(index)[3], 255) << index;
    EXPECT_EQ(entry(4)[0], 4);  // skin was not tinted
    for (int i = 0; i < kFigureEdgeCount; ++i) {
        EXPECT_EQ(entry(1 + i)[3], kFigureEdgeAlpha[i]);
        EXPECT_LT(brightness(1 + i), 100);
    }
    EXPECT_FALSE(FigurePalette_Lay(figure, 241, 1, &layout));
}

// Across the forearm held level: smooth edge, outline, lit shades on the
// upper side, darker below, outline, smooth edge.
TEST(FigurePaint, ALimbHasAnOutlineShadesAndSmoothEdges) {
    const Painted arm(kArms, "reach");
    const FigurePalette& l = arm.layout;
    // The forearm's middle column, 60 pixels to the front, is 30 pixels
    // thick from y = -115.3 to -85.3: the pixel row above its top is 0.3
    // covered.
    EXPECT_EQ(arm.At(60, -117), 0);
    EXPECT_EQ(arm.At(60, -116), l.Edge(0));
    EXPECT_EQ(arm.At(60, -115), l.Outline(0));
    EXPECT_EQ(arm.At(60, -114), l.Outline(0));
    EXPECT_EQ(arm.At(60, -86), l.Outline(0));
    EXPECT_EQ(arm.At(60, -85), 0);
    const int top = arm.At(60, -110), middle = arm.At(60, -100), bottom = arm.At(60, -90);
    EXPECT_GE(top, l.Shade(0, 0, false));
    EXPECT_LE(bottom, l.Shade(0, 2, false));
    EXPECT_LT(top, middle);
    EXPECT_LT(middle, bottom);
    // The far arm, pointing up behind, takes the darker run of its group.
    const int far = arm.At(-10, -140);
    EXPECT_GE(far, l.Shade(1, 0, true));
    EXPECT_LE(far, l.Shade(1, 3, true));
}

TEST(FigureBoxes, LimbBoxesCoverTheLimbs) {
    const Painted arm(kArms, "reach");
    const auto frames = FigurePose_Place(arm.figure, arm.figure.poses.at("reach"));
    // The attack box from the upper arm holds the forearm hanging from it,
    // grown past the round end of the fist.
    const FigureBox attack = FigureBoxes_Attack(arm.figure, frames, arm.figure.FindBone("arm"));
    EXPECT_LE(attack.left, -15);
    EXPECT_GE(attack.right, 80 + 12);
    EXPECT_LE(attack.top, -115);
    EXPECT_GE(attack.bottom, -85);
    const FigureBox fist = FigureBoxes_Attack(arm.figure, frames, arm.figure.FindBone("fore"));
    EXPECT_GE(fist.left, 20);
    // Hurt boxes: the upper arms with the body, the forearm apart; every
    // painted pixel of them lies in one.
    const std::vector<FigureBox> hurt = FigureBoxes_Hurt(arm.figure, frames);
    ASSERT_FALSE(hurt.empty());
    EXPECT_LE(hurt.size(), 4u);
    for (int y = 0; y < arm.picture.height; ++y)
        for (int x = 0; x < arm.picture.width; ++x) {
            const int px = x - arm.picture.originX, py = y - arm.picture.originY;
            if (arm.picture.At(x, y) <= kFigureEdgeCount) continue;
            bool inside = false;
            for (const FigureBox& b : hurt) inside = inside || (px >= b.left && px <= b.right && py >= b.top && py <= b.bottom);
            EXPECT_TRUE(inside) << px << "," << py;
            if (!inside) return;
        }
    FigureBox body;
    EXPECT_FALSE(FigureBoxes_Body(arm.figure, frames, &body));
}

// A 300 pixel figure is taller than a 256 pixel page: packed, written and
// read back, its cells give the same picture.
TEST(FigurePaint, ATallFigureSurvivesTheCutSetFiles) {
    const Painted tall("group g 3\nbone leg - 0 280\nlimb leg g 24 16\npose stand root 0 292\n", "stand");
    ASSERT_GE(tall.picture.height, 300);
    std::map<int, IndexPicture> pictures{{7, tall.picture}};
    BmpCutImageSet set;
    std::string error;
    ASSERT_TRUE(PictureCuts_Pack(pictures, 16, "tall", &set, &error)) << error;
    const std::vector<uint8_t> file = BmpCut_Write(set);
    const auto back = BmpCut_Convert(file.data(), file.size());
    ASSERT_TRUE(back);
    const BmpCutImage& image = back->images[size_t(back->imageIndex[7])];
    std::vector<uint8_t> rebuilt(tall.picture.indices.size(), 0);
    const std::vector<uint8_t>& pixels = back->pixels[7];
    size_t next = 0;
    for (int c = 0; c < image.cellCount; ++c) {
        const BmpCutCell& cell = back->cells[size_t(image.firstCell + c)];
        for (int y = 0; y < cell.strip * 16; ++y)
            for (int x = 0; x < 16; ++x, ++next) {
                const int px = cell.x + tall.picture.originX + x, py = cell.y + tall.picture.originY + y;
                if (px < tall.picture.width && py < tall.picture.height)
                    rebuilt[size_t(py * tall.picture.width + px)] = pixels[next];
            }
    }
    EXPECT_EQ(rebuilt, tall.picture.indices);
}

}  // namespace
