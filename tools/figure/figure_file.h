// Figure files: a fighter (or any jointed picture) as a skeleton of bones,
// shapes hung on the bones, colour groups and named poses. Every picture of
// the character is painted from a pose, so a motion is written as a list of
// joint directions rather than as pixels.
//
//   # comments with '#'
//   group <name> <shades>                  a colour group (3 or 4 shades)
//   bone <name> <parent|-> <at> <length> [back]
//       starts <at> (0..1) along its parent (1 = the parent's end); a bone
//       without a parent starts at the root point. "back" marks a far-side
//       limb, painted in the darker ramp of its groups.
//   limb <bone> <group> <width at start> <width at end>
//       a tapered capsule over the whole bone (round ends)
//   ellipse <bone> <group> <u> <v> <rx> <ry>
//       centre u pixels along the bone and v to its front side, axes along
//       and across the bone
//   poly <bone> <group> <u> <v> <u> <v> ...
//       a closed shape with smoothed corners in the bone's frame
//   pose <name> [like <pose>] root <x> <y> [<bone> <direction>]...
//       root: where bones without a parent start, pixels from the foot point
//       (x to the front, y up). A direction is where the bone points, in
//       degrees from straight down towards the front (0 down, 90 front, 180
//       up, 270 or -90 back), absolute rather than relative to the parent.
//       "like" copies another pose before the listed bones change (the
//       root may then be left out: the other pose's is kept); bones never
//       given point down.
//
// Shapes are painted in file order, at most 16000 of them. A bone's "front side" is the side that
// faces the fighter's front in the file's first pose (the upper side for a
// bone lying level there); the side turns with the bone, so a shape never
// jumps from one side to the other while the bone swings.
#pragma once
#include <map>
#include <string>
#include <vector>

struct FigureGroup {
    std::string name;
    int shades = 3;
};

struct FigureBone {
    std::string name;
    int parent = -1;  // an earlier bone, or -1: starts at the root point
    double at = 1.0;
    double length = 0.0;
    bool back = false;
};

enum class FigureShapeKind { Limb, Ellipse, Poly };

struct FigureShape {
    FigureShapeKind kind = FigureShapeKind::Limb;
    int bone = 0;
    int group = 0;
    // Limb: the widths at start and end. Ellipse: u, v, rx, ry. Poly: u, v
    // pairs.
    std::vector<double> values;
};

struct FigurePose {
    double rootX = 0.0, rootY = 0.0;  // y up, as written
    std::vector<double> directions;   // degrees, one per bone
};

struct Figure {
    std::vector<FigureGroup> groups;
    std::vector<FigureBone> bones;
    std::vector<FigureShape> shapes;
    std::map<std::string, FigurePose> poses;
    std::string firstPose;

    int FindBone(const std::string& name) const;
    int FindGroup(const std::string& name) const;
};

// Reads a figure; on failure answers false with "line N: reason".
bool Figure_Read(const std::string& text, Figure* out, std::string* error);
