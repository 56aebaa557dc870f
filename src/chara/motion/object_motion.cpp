/*
 * Moves battle objects and builds their draw transform. Chara_Integrate sums speed, push, two
 * decaying vectors and the oscillators into one displacement, tests it against the ground, and
 * then advances those sources for the next frame. Each frame therefore moves with the values set
 * before it, and acceleration shows one frame later. The remaining functions start or clear these
 * sources, move an object to another origin, and answer small state queries. Coordinate sums wrap
 * on overflow.
 */
#include "chara/motion/object_motion.h"

#include "chara/loop/loop_services.h"
#include "files/det_math.h"
#include "gfx/dx_math.h"
#include "shell/hook_call.h"

namespace {

constexpr double kMotionPi = 3.14159265358979323846;
constexpr uint32_t kObjFlag_NoGround = 0x40;  // a sub-character that may pass the ground line
constexpr int32_t kAngleTurn = 10000;

int32_t MotionWrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

bool WaveMoves(const ObjWave& wave) { return wave.active && wave.period != 0 && wave.amplitude != 0; }

// The x or y speed of the frame, with the oscillator's last delta in pixels.
int32_t FrameSpeed(int32_t speed, const ObjWave& wave) {
    // One pixel is 128 speed units, so a delta of 3 adds 384.
    return WaveMoves(wave) ? MotionWrapAdd(speed, int32_t(uint32_t(wave.lastDelta) * 128u)) : speed;
}

void StepSpeed(ObjVector& vector) {
    vector.x = MotionWrapAdd(vector.x, vector.xAdd);
    vector.y = MotionWrapAdd(vector.y, vector.yAdd);
    vector.lastX = vector.x;
    vector.lastY = vector.y;
}

void DecayAxis(int32_t& value, int32_t& step, int32_t& last) {
    // With no step the value is held, not decayed. Otherwise it runs until it reaches or crosses
    // zero, then all three fields clear: 10 with step -4 goes 6, 2, 0. StepSpeed, by contrast,
    // carries straight on through zero.
    if (step == 0) return;
    const int32_t old = value;
    value = MotionWrapAdd(value, step);
    last = value;
    if (value == 0 || (value < 0) != (old < 0)) value = step = last = 0;
}

int32_t WaveOffset(const ObjWave& wave, int32_t phase) {
    // One period is a full sine: with period 60 and amplitude 100, phase 15 lies near +100 and
    // phase 45 near -100. A period of 1 halves to 0 and would divide by zero without the test
    // below.
    const int32_t half = wave.period / 2;
    if (half == 0) return 0;
    return Trunc_ToInt32(DetSin(double(phase) * (kMotionPi / double(half))) * double(wave.amplitude));
}

// A limit of 1 or -1 stops the object instead of holding it at that speed.
void ApplySpeedLimit(CHARA_DATA& object) {
    const int32_t limit = object.speedLimitX;
    if (limit == 0) return;
    int32_t& x = object.speed.x;
    const int32_t add = object.speed.xAdd;
    // The speed is held when it is past the limit and still accelerating away, or has no
    // acceleration and the facing matches. With limit 500, a speed of 600 and xAdd 50 is cut to
    // 500, but with xAdd -50 it is left to slow down by itself.
    const bool below = x < limit && (add < 0 || (add == 0 && object.muki == 1));
    const bool above = x > limit && (add > 0 || (add == 0 && object.muki == 0));
    if (below || above) x = (limit == 1 || limit == -1) ? 0 : limit;
}

bool PassesGround(const CHARA_DATA& object) {
    // True means the ground line stops the object; captured objects and flagged sub-characters are
    // exempt.
    if (object.captureState) return false;
    return !(object.IsSubChara() && (object.objectFlags & kObjFlag_NoGround));
}

void ScaleColumn(DxMatrix& matrix, int32_t column, float factor) {
    for (int32_t row = 0; row < 4; ++row) matrix.m[row * 4 + column] *= factor;
}

}  // namespace

void Chara_Integrate(CHARA_DATA& object) {
    const int32_t speedX = FrameSpeed(object.speed.x, object.waveX);
    const int32_t speedY = FrameSpeed(object.speed.y, object.waveY);
    int32_t dx = MotionWrapAdd(MotionWrapAdd(object.accelVector.x, object.pushVector.x), MotionWrapAdd(speedX, object.extraAccel.x));
    int32_t dy = MotionWrapAdd(MotionWrapAdd(speedY, object.extraAccel.y), MotionWrapAdd(object.pushVector.y, object.accelVector.y));
    // Taken before StepSpeed, so it is the push this frame really used.
    object.lastPushX = object.pushVector.x;

    // y grows downward and the ground is at 0, so a positive sum is below it. The sum is 64-bit so
    // it can't wrap past the test.
    if (PassesGround(object) && int64_t(object.posY) + dy > 0) {
        // Only the part of the frame's x movement until the foot reaches the
        // ground is taken.
        int32_t landedX = dx;
        // From posY -100 with dy 400 and dx 80, a quarter of the way is left, so x moves 20. dy
        // can be 0 when the object already starts below the line.
        if (dy != 0) landedX = Trunc_ToInt32(float(dx) * (float(-int64_t(object.posY)) / float(dy)));
        object.posX = MotionWrapAdd(object.posX, landedX);
        object.posY = 0;
        object.landedFlag = 1;
        object.landRecoverFlag = 1;
        // The landing went straight into posX and posY; zeroing stops it from being added to moveX
        // and moveY as well.
        dx = dy = 0;
    }
    object.moveX = MotionWrapAdd(object.moveX, dx);
    object.moveY = MotionWrapAdd(object.moveY, dy);

    // Done after the landing so the held object's origin follows the corrected position.
    if (object.captureLink && object.jointFlag) {
        object.captureLink->originX = MotionWrapAdd(object.originX, object.posX);
        object.captureLink->originY = MotionWrapAdd(object.originY, object.posY);
    }
    Hook_Call(g_BtlLoopServices.moveChildren, object);

    StepSpeed(object.speed);
    StepSpeed(object.pushVector);
    ObjVector_Decay(object.accelVector);
    ObjVector_Decay(object.extraAccel);
    ObjWave_Step(object.waveX);
    ObjWave_Step(object.waveY);
    // Comes after the acceleration, so a speed that has just passed the limit is cut before the
    // next frame uses it.
    ApplySpeedLimit(object);
}

// pushVector and extraAccel are not cleared, so a push in progress survives.
CHARA_DATA& Chara_ClearMovement(CHARA_DATA& object, bool clearX, bool clearY) {
    if (clearX) {
        object.speed.x = object.speed.xAdd = object.speed.lastX = 0;
        object.waveX = ObjWave{};
        object.speedLimitX = 0;
        object.accelVector.x = object.accelVector.xAdd = object.accelVector.lastX = 0;
    }
    if (clearY) {
        object.speed.y = object.speed.yAdd = object.speed.lastY = 0;
        object.waveY = ObjWave{};
        object.accelVector.y = object.accelVector.yAdd = object.accelVector.lastY = 0;
    }
    return object;
}

void ObjWave_Start(ObjWave& wave, uint8_t active, int32_t amplitude, int32_t period, float fraction) {
    wave.active = active;
    wave.amplitude = amplitude;
    wave.period = period;
    wave.lastDelta = 0;
    // The fraction picks the starting point in the cycle: 0.25 of period 60 is phase 15.
    wave.phase = fraction == 0.0f ? 0 : Trunc_ToInt32(double(period) * double(fraction));
    if (!active || period == 0 || amplitude == 0) return;
    // Steps back one phase and then forward, so the first frame already has a delta: 15 goes to 14
    // and returns, and 0 goes to 59 and wraps.
    wave.phase = wave.phase > 0 ? wave.phase - 1 : period - 1;
    ObjWave_Step(wave);
}

void ObjWave_Step(ObjWave& wave) {
    // An active value other than 1 never advances; its delta stays at the 0 set on start.
    if (wave.active != 1) return;
    const int32_t old = wave.phase;
    wave.phase = (wave.period > 0 && old + 1 < wave.period && old >= 0) ? old + 1 : 0;
    // Storing the change between two offsets, not the offset, makes a whole cycle sum to zero, so
    // the object doesn't drift.
    wave.lastDelta = int32_t(uint32_t(WaveOffset(wave, wave.phase)) - uint32_t(WaveOffset(wave, old)));
}

void ObjVector_Decay(ObjVector& vector) {
    DecayAxis(vector.x, vector.xAdd, vector.lastX);
    DecayAxis(vector.y, vector.yAdd, vector.lastY);
}

void Chara_RebaseOrigin(CHARA_DATA& object, const CHARA_DATA& holder) {
    // Position plus origin stays the same: 100 + 50 with a holder at 30 becomes 120 + 30. The
    // position must be computed before the old origin is overwritten.
    const int32_t holderX = MotionWrapAdd(holder.posX, holder.originX);
    const int32_t holderY = MotionWrapAdd(holder.posY, holder.originY);
    object.posX = MotionWrapAdd(object.posX, int32_t(uint32_t(object.originX) - uint32_t(holderX)));
    object.posY = MotionWrapAdd(object.posY, int32_t(uint32_t(object.originY) - uint32_t(holderY)));
    object.originX = holderX;
    object.originY = holderY;
}

CHARA_DATA* GetLastHitIfLive(const CHARA_DATA& object) {
    return object.lastHitLink && object.lastHitLink->IsLive() ? object.lastHitLink : nullptr;
}

bool HasSuperArmor(const CHARA_DATA& object) {
    if (object.objectType != kObjectTypeFighter) return false;
    if (!object.superArmorFlag.Runs() || object.superArmorFlag.value == 0) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    // The burst lock suppresses armor; a fighter without an owner keeps it.
    return !(owner && owner->burstLock);
}

void Chara_ApplyDrawTransform(const CHARA_DATA& object, DxMatrix& matrix) {
    const float shiftX = float(object.rotCenterX);
    const float shiftY = float(object.rotCenterY);
    // Moves the rotation centre to the origin so scaling and turning happen around it, then moves
    // it back by the unscaled amount. The y shift has the opposite sign because the matrix's y
    // runs against the object's.
    matrix.m[12] += shiftX;
    matrix.m[13] -= shiftY;
    ScaleColumn(matrix, 0, object.scaleX);
    ScaleColumn(matrix, 1, object.scaleY);
    // The angle is passed as a fraction of 10000, so 2500 becomes 0.25.
    if (object.angle != 0) Matrix44_RotateZ(matrix, float(object.angle) / float(kAngleTurn));
    matrix.m[12] -= shiftX;
    matrix.m[13] += shiftY;
}

void Chara_ApplyDrawTransformForScreen(const CHARA_DATA& object, DxMatrix& matrix, float zoomX, float zoomY) {
    Chara_ApplyDrawTransform(object, matrix);
    // Applied last so facing and zoom act on the finished transform, translation included. A
    // nonzero muki mirrors x, and y is flipped in either case.
    ScaleColumn(matrix, 0, object.muki ? -zoomX : zoomX);
    ScaleColumn(matrix, 1, -zoomY);
}
