/*
 * Turns script tables into geometry around the current object. Directions pass through
 * PointStatus_FromVector, which gets the angle from EffAcos and its series; GetVector_FromAngle
 * goes the other way, from angle and speed to a vector. The camera natives pick a camera with
 * CameraOf, then use ModeOf to decide whether the result is made relative to the object, mirrored
 * by its facing and reduced to pixels. Without a current object or a table argument, the natives
 * that need them return a default-constructed result. Coordinate differences go through uint32_t,
 * so they wrap instead of overflowing a signed integer.
 */
#include "chara/natives/point_status_natives.h"

#include <cmath>

#include "chara/motion/motion_services.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include "files/det_math.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::CCharaPosition;
using BtlMvFunc::CCharaRect;
using BtlMvFunc::CCharaVector;
using BtlSqEffObject::CPointStatus;

namespace {

// The float nearest to pi: a little above it, so a straight-up vector's
// angle comes out just above 0.
constexpr double kPiFloat = 3.1415927410125732;
constexpr float kPiAngle = 3.1415927f;
constexpr float kScale = 1000.0f;
constexpr float kShortest = 0.00001f;

enum PosFlag : int32_t {
    kPosViewCamera = 2,
    kPosDispCamera = 4,
    kPosOffset = 256,
    kPosWall = 512,
    kPosToolOffset = 4096,
};

// Bits of the query flags shifted down by 8.
enum PosMode : int32_t {
    kModeRelative = 1,
    kModeMirror = 8,
    kModePixels = 16,
};

constexpr int32_t kPixelShift = 7;

// asin of |z| <= 0.5 by its series; the terms shrink at least fourfold.
double AsinSmall(double z) {
    const double z2 = z * z;
    double term = z;
    double sum = z;
    // Each term comes from the one before: z = 0.5 starts at 0.5, adds 0.0208 for n = 1 and
    // approaches 0.5236. The step count is fixed, with no test for convergence.
    for (int32_t n = 1; n < 40; ++n) {
        term *= z2 * double(2 * n - 1) * double(2 * n - 1) / (double(2 * n) * double(2 * n + 1));
        sum += term;
    }
    return sum;
}

// Returns the whole status, not just the angle; a missing component counts as 0.
CPointStatus GetAngle_FromVector(sqbind::Object params) {
    if (!EffIsTable(params)) return {};
    return PointStatus_FromVector(Sqrat_GetIntSlot(params, "x", 0), Sqrat_GetIntSlot(params, "y", 0));
}

// The first usable slot wins, in the order target, position, charavector, points. The first two
// are measured from the object's visible position, while a charavector is taken as a direction
// already. For points, (x, y) is the start and (addx, addy) the end, so the object's place plays
// no part.
CPointStatus GetPointStatus(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    const int32_t x = EffVisibleX(*object);
    const int32_t y = EffVisibleY(*object);
    auto diff = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); };
    if (const CHARA_DATA* target = EffSlotTarget(params, "target"))
        return PointStatus_FromVector(diff(EffVisibleX(*target), x), diff(EffVisibleY(*target), y));
    if (const CCharaPosition* p = EffInstance<CCharaPosition>(params.GetSlot("position")))
        return PointStatus_FromVector(diff(p->x, x), diff(p->y, y));
    if (const CCharaVector* v = EffInstance<CCharaVector>(params.GetSlot("charavector")))
        return PointStatus_FromVector(v->x, v->y);
    if (const CCharaVector* v = EffInstance<CCharaVector>(params.GetSlot("points")))
        return PointStatus_FromVector(diff(v->addx, v->x), diff(v->addy, v->y));
    return {};
}

CCharaVector GetVector_FromAngle(sqbind::Object params) {
    if (!EffIsTable(params)) return {};
    const sqbind::Object angleSlot = params.GetSlot("angle");
    const float angle = angleSlot.IsNull() ? 0.0f : float(angleSlot.ToFloat());
    const float speed = float(Sqrat_GetIntSlot(params, "speed", 100));
    const float b = angle * kPiAngle;
    CCharaVector vector;
    // Sine gives x and negated cosine gives y because angle 0 is up and y grows downward: angle
    // 0.5 at speed 100 gives about (100, 0), angle 1 about (0, 100).
    vector.x = Trunc_ToInt32(float(DetSin(b)) * speed);
    vector.y = Trunc_ToInt32(float(DetCos(b)) * -speed);
    return vector;
}

// The view flag wins when both camera flags are set; with neither, the true camera is asked for.
BtlCameraElement CameraOf(int32_t flags) {
    const int32_t kind = (flags & kPosViewCamera)   ? kCameraView
                         : (flags & kPosDispCamera) ? kCameraDisplay
                                                    : kCameraTrue;
    return Hook_Ask(EffectFamily_Services().cameraElement, BtlCameraElement{}, kind);
}

// Shifting turns kPosOffset (256) into kModeRelative. kPosToolOffset (4096) becomes kModePixels
// (16) and also brings in the relative and mirror bits, giving 25 in all.
int32_t ModeOf(int32_t flags) { return (flags >> 8) | ((flags & kPosToolOffset) ? kModeRelative | kModeMirror : 0); }

CCharaPosition GetCameraPosition(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    const int32_t flags = Sqrat_GetIntSlot(params, "flags", 0);
    const BtlCameraElement camera = CameraOf(flags);
    int32_t x = int32_t(uint32_t(Sqrat_GetIntSlot(params, "x", 0)) + uint32_t(camera.x));
    int32_t y = int32_t(uint32_t(Sqrat_GetIntSlot(params, "y", 0)) + uint32_t(camera.y));
    const int32_t mode = ModeOf(flags);
    // Mirroring and pixels apply only to a relative result. A point at 12800 with the object at
    // 2560 gives 10240; facing left makes it -10240, and pixels make it -80.
    if (mode & kModeRelative) {
        x = int32_t(uint32_t(x) - uint32_t(EffVisibleX(*object)));
        y = int32_t(uint32_t(y) - uint32_t(EffVisibleY(*object)));
        if ((mode & kModeMirror) && object->muki) x = int32_t(0u - uint32_t(x));
        if (mode & kModePixels) {
            // The shift rounds down, not toward zero, so -1 becomes -1 pixel and not 0.
            x >>= kPixelShift;
            y >>= kPixelShift;
        }
    }
    return {x, y};
}

CCharaRect GetCameraRect(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    const int32_t flags = Sqrat_GetIntSlot(params, "flags", 0);
    ContactRect r = CameraOf(flags).rect;
    if (flags & kPosWall) {
        const int32_t stageWidth = Hook_Ask(CharaMotion_Services().stageWidth, kBtlDefaultStageWidth);
        // Half the stage width in 1/128 pixel, measured to both sides of x = 0; the bottom is held
        // at y = 0 or above.
        const int32_t half = stageWidth / 2 * 128;
        r.bottom = std::min(r.bottom, 0);
        r.left = std::max(r.left, -half);
        r.right = std::min(r.right, half);
    }
    const int32_t mode = ModeOf(flags);
    if (mode & kModeRelative) {
        const uint32_t x = uint32_t(EffVisibleX(*object));
        const uint32_t y = uint32_t(EffVisibleY(*object));
        r = {int32_t(uint32_t(r.left) - x), int32_t(uint32_t(r.top) - y), int32_t(uint32_t(r.right) - x),
             int32_t(uint32_t(r.bottom) - y)};
        // The edges are negated where they stand, not swapped: left -100 and right 300 become 100
        // and -300, so the field named left then holds the larger number.
        if ((mode & kModeMirror) && object->muki) {
            r.left = int32_t(0u - uint32_t(r.left));
            r.right = int32_t(0u - uint32_t(r.right));
        }
        if (mode & kModePixels)
            r = {r.left >> kPixelShift, r.top >> kPixelShift, r.right >> kPixelShift, r.bottom >> kPixelShift};
    }
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

double EffAcos(double x) {
    constexpr double kHalfPi = 1.5707963267948966;
    // Rounding in a quotient can push it just past 1, which would make the square root below take
    // a negative number.
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    // Uses acos(x) = 2 asin(sqrt((1 - x) / 2)), and its mirror image below for negative x, so that
    // AsinSmall never gets more than 0.5, where its series converges fast.
    if (x > 0.5) return 2.0 * AsinSmall(std::sqrt((1.0 - x) / 2.0));
    if (x < -0.5) return 2.0 * kHalfPi - 2.0 * AsinSmall(std::sqrt((1.0 + x) / 2.0));
    return kHalfPi - AsinSmall(x);
}

CPointStatus PointStatus_FromVector(int32_t dx, int32_t dy) {
    CPointStatus status;
    if (dx == 0 && dy == 0) return status;
    const float fx = float(dx) / kScale;
    const float fy = float(dy) / kScale;
    const float length = std::sqrt(fx * fx + fy * fy);
    double a = 0.0;
    if (length >= kShortest) {
        a = EffAcos(double(fx / length)) / kPiFloat;
        // The arc cosine covers only half a turn, so vectors pointing up (negative y) take the
        // other half. Adding 0.5 then moves zero from right to up: (0, 1000) gives 0.5 + 0.5 = 1,
        // straight down.
        if (fy < 0.0f) a = 2.0 - a;
        a += 0.5;
        if (a > 2.0) a -= 2.0;
    }
    status.angle = float(a);
    // distance_x and distance_y are magnitudes, while pos_x and pos_y keep the sign. For (-3000,
    // 4000) they are 3000, 4000, -3000 and 4000, with a distance of 5000.
    status.distance_x = dx < 0 ? int32_t(0u - uint32_t(dx)) : dx;
    status.distance_y = dy < 0 ? int32_t(0u - uint32_t(dy)) : dy;
    status.pos_x = dx;
    status.pos_y = dy;
    status.distance = Trunc_ToInt32(double(length * kScale));
    return status;
}

void PointStatusNatives_Bind(sqbind::Table& table) {
    table.Func("GetPointStatus", GetPointStatus)
        .Func("GetVector_FromAngle", GetVector_FromAngle)
        .Func("GetAngle_FromVector", GetAngle_FromVector)
        .Func("GetCameraPosition", GetCameraPosition)
        .Func("GetCameraRect", GetCameraRect);
    // The member names given here are what scripts use to read a returned status.
    sqbind::Class<CPointStatus> status(table.GetVM());
    status.Var("distance", &CPointStatus::distance)
        .Var("distance_x", &CPointStatus::distance_x)
        .Var("distance_y", &CPointStatus::distance_y)
        .Var("pos_x", &CPointStatus::pos_x)
        .Var("pos_y", &CPointStatus::pos_y)
        .Var("angle", &CPointStatus::angle);
    table.Bind("CPointStatus", status);
}
