// Figure files: the reader's complaints, and poses worked out into bones.
#include "figure_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "figure_pose.h"

namespace {

// Two bones hung from the root: an upper and a lower arm, 40 pixels each.
constexpr const char* kArm =
    "group skin 3\n"
    "bone upper - 0 40\n"
    "bone lower upper 1 40\n"
    "limb upper skin 10 10\n"
    "limb lower skin 10 8\n"
    "pose hang root 0 100\n"
    "pose reach root 0 100 upper 90 lower 90\n"
    "pose raise like reach lower 350\n";

Figure ReadArm(const std::string& extra = "") {
    Figure figure;
    std::string error;
    EXPECT_TRUE(Figure_Read(std::string(kArm) + extra, &figure, &error)) << error;
    return figure;
}

void ExpectNear(FigurePoint p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(FigureFile, BadLinesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"group skin 5\n", "line 1: group needs a name and 3 or 4 shades"},
        {"group skin 3\ngroup skin 4\n", "line 2: group 'skin' is defined twice"},
        {"bone a b 0 10\n", "line 1: bone 'b' is not defined before 'a'"},
        {"bone a - 1.5 10\n", "line 1: bone must start 0..1 along its parent and not be negative"},
        {"bone a - 0 10 front\n", "line 1: bone ends with 'back' or nothing, not 'front'"},
        {"bone a - 0 1e999\n", "line 1: bone needs a name, a parent or -, where along it and a length"},
        {"bone a - 0 10\nlimb a skin 4 4\n", "line 2: group 'skin' is not defined"},
        {"group g 3\nbone a - 0 10\nlimb a g 4\n", "line 3: limb needs two widths above 0"},
        {"group g 3\nbone a - 0 10\nellipse a g 0 0 0 4\n", "line 3: ellipse needs u v and two radii above 0"},
        {"group g 3\nbone a - 0 10\npoly a g 0 0 1 1\n", "line 3: poly needs at least three u v points"},
        {"group g 3\nbone a - 0 10\npoly a g 0 0 1 1 2 x\n", "line 3: poly has a bad number"},
        {"bone a - 0 10\npose p a 90\n", "line 2: pose needs root x y"},
        {"bone a - 0 10\npose p like q\n", "line 2: pose 'q' is not defined"},
        {"bone a - 0 10\npose p root 0 0 b 90\n", "line 2: bone 'b' is not defined"},
        {"bone a - 0 10\npose p root 0 0 a\n", "line 2: bone 'a' needs a direction"},
        {"bone a - 0 10\npose p root 0 0\npose p root 0 0\n", "line 3: pose 'p' is defined twice"},
        {"bone a - 0 10\npose p root 0 0\nbone b a 1 10\n", "line 3: bones come before the poses"},
        {"bone a - 0 10\nwing a\n", "line 2: unknown word 'wing'"},
        {"bone a - 0 10 # no shapes\npose p root 0 0\n", "a figure needs bones, shapes and at least one pose"},
    };
    for (const Case& c : cases) {
        Figure figure;
        std::string error;
        EXPECT_FALSE(Figure_Read(c.text, &figure, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Directions are absolute and counted from straight down towards the front;
// the root's y is up in the file and down in pictures.
TEST(FigurePose, BonesPointWhereTheirDirectionsSay) {
    const Figure figure = ReadArm();
    const auto hang = FigurePose_Place(figure, figure.poses.at("hang"));
    ExpectNear(hang[0].start, 0, -100);
    ExpectNear(hang[1].end, 0, -20);
    const auto reach = FigurePose_Place(figure, figure.poses.at("reach"));
    ExpectNear(reach[0].end, 40, -100);
    ExpectNear(reach[1].end, 80, -100);
    // "like" keeps the root and the other bones, 350 points a little back
    // of straight down.
    const auto raise = FigurePose_Place(figure, figure.poses.at("raise"));
    ExpectNear(raise[0].end, 40, -100);
    EXPECT_LT(raise[1].end.x, 40);
    EXPECT_NEAR(raise[1].end.y, -100 + 40 * std::cos(10 * 3.14159265358979 / 180), 1e-9);
}

TEST(FigurePose, TweensMoveTheRootStraightAndTurnTheShortWay) {
    const Figure figure = ReadArm("pose low root 20 60 upper 10\n");
    const FigurePose half = FigurePose_Tween(figure.poses.at("hang"), figure.poses.at("reach"), 0.5);
    EXPECT_DOUBLE_EQ(half.directions[0], 45);
    const FigurePose across = FigurePose_Tween(figure.poses.at("raise"), figure.poses.at("low"), 0.5);
    EXPECT_DOUBLE_EQ(across.rootX, 10);
    EXPECT_DOUBLE_EQ(across.rootY, 80);
    // From 350 to 0 by way of 355, not back through 175.
    EXPECT_NEAR(std::remainder(across.directions[1], 360.0), -5, 1e-9);
    EXPECT_DOUBLE_EQ(across.directions[0], 50);
}

// A bone's front side is where the fighter's front is in the first pose,
// for a bone pointing up (the head) as for one pointing down (a leg), and it
// turns with the bone.
TEST(FigurePose, TheFrontSideFacesTheFrontInTheFirstPose) {
    Figure figure;
    std::string error;
    ASSERT_TRUE(Figure_Read("group g 3\nbone leg - 0 40\nbone head - 0 40\nellipse head g 20 10 4 4\n"
                            "pose stand root 0 100 head 180\npose bow like stand head 90 leg 90\n",
                            &figure, &error))
        << error;
    const auto stand = FigurePose_Place(figure, figure.poses.at("stand"));
    ExpectNear(stand[0].front, 1, 0);
    ExpectNear(stand[1].front, 1, 0);
    ExpectNear(stand[1].At(20, 10), 10, -120);
    const auto bow = FigurePose_Place(figure, figure.poses.at("bow"));
    ExpectNear(bow[0].front, 0, -1);
    ExpectNear(bow[1].front, 0, 1);
}

}  // namespace
