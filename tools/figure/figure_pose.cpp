#include "figure_pose.h"

#include <cmath>
#include <numbers>

namespace {

// A direction in degrees (0 down, 90 front) as a unit vector with y down.
FigurePoint Direction(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {std::sin(radians), std::cos(radians)};
}

// Which way a bone's front side turns from its direction: +90 degrees for
// a bone whose front side in the first pose faces the front (or, lying
// level, faces up), -90 otherwise.
double FrontTurn(double firstDirection) {
    const FigurePoint side = Direction(firstDirection + 90.0);
    constexpr double kLevel = 1e-9;
    if (std::fabs(side.x) > kLevel) return side.x > 0 ? 90.0 : -90.0;
    return side.y < 0 ? 90.0 : -90.0;
}

}  // namespace

FigurePose FigurePose_Tween(const FigurePose& a, const FigurePose& b, double t) {
    FigurePose pose = a;
    pose.rootX = a.rootX + (b.rootX - a.rootX) * t;
    pose.rootY = a.rootY + (b.rootY - a.rootY) * t;
    for (size_t i = 0; i < pose.directions.size() && i < b.directions.size(); ++i) {
        const double turn = std::remainder(b.directions[i] - a.directions[i], 360.0);
        pose.directions[i] = a.directions[i] + turn * t;
    }
    return pose;
}

std::vector<FigureBoneFrame> FigurePose_Place(const Figure& figure, const FigurePose& pose) {
    const FigurePose* first = figure.poses.count(figure.firstPose) ? &figure.poses.at(figure.firstPose) : &pose;
    std::vector<FigureBoneFrame> frames(figure.bones.size());
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        const FigureBone& bone = figure.bones[i];
        FigureBoneFrame& frame = frames[i];
        if (bone.parent < 0) {
            frame.start = {pose.rootX, -pose.rootY};
        } else {
            const FigureBoneFrame& parent = frames[size_t(bone.parent)];
            frame.start = {parent.start.x + (parent.end.x - parent.start.x) * bone.at,
                           parent.start.y + (parent.end.y - parent.start.y) * bone.at};
        }
        const double direction = pose.directions[i];
        frame.along = Direction(direction);
        frame.front = Direction(direction + FrontTurn(first->directions[i]));
        frame.end = frame.At(bone.length, 0.0);
    }
    return frames;
}
