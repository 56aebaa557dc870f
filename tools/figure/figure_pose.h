// Poses worked out into bone positions, and in-betweens of two poses.
// Positions are in picture pixels from the foot point: x to the front, y
// DOWN (the file's y is up).
#pragma once
#include <vector>

#include "figure_file.h"

struct FigurePoint {
    double x = 0.0, y = 0.0;
};

// Where a bone lies in a pose: its start and end, and the unit vectors of
// its frame (along the bone, and across it to its front side).
struct FigureBoneFrame {
    FigurePoint start, end;
    FigurePoint along, front;

    // The point u pixels along the bone and v to its front side.
    FigurePoint At(double u, double v) const {
        return {start.x + along.x * u + front.x * v, start.y + along.y * u + front.y * v};
    }
};

// The pose `t` of the way from `a` to `b` (0 gives a, 1 gives b): the root
// moves in a straight line, each direction turns the shorter way round.
FigurePose FigurePose_Tween(const FigurePose& a, const FigurePose& b, double t);

// Every bone's frame in the pose, by bone index.
std::vector<FigureBoneFrame> FigurePose_Place(const Figure& figure, const FigurePose& pose);
