/*
 * Reads and writes the motion fields of the current object on behalf of scripts. Setters fill
 * absent table slots with kNotGiven, and ApplyComponent skips that marker, so one path serves
 * partial and full updates; SetScale is the exception and uses defaults. Vector natives mirror x
 * for an object facing left on the way in and again on the way out, so scripts work in forward and
 * backward terms unless they pass the nomuki flag. Positions are stored as an offset plus an
 * origin: setters change the offset, and readers report the sum.
 */
#include "chara/natives/position_natives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "script/chara_status_data.h"
#include "script/move_table_classes.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::CCharaPosition;
using BtlMvFunc::CCharaVector;

namespace {

// A slot default that marks a component the script did not give.
constexpr int32_t kNotGiven = -7654321;
constexpr int32_t kSubPixels = 128;
// Integer angles count 10000 to the turn, so a half-turn in "angle_float" is worth 5000.
constexpr int32_t kFullTurn = 10000;
constexpr float kScaleUnit = 10000.0f;
constexpr uint8_t kPositionFacingLeft = 1;

// Vector flags.
enum VectorFlag : uint32_t {
    kVecAdd = 0x1,
    kVecNoMuki = 0x2,
    kVecDivKeep = 0x8000000,
    kVecKeep = 0x10000000,
    kVecDiv = 0x20000000,
    kVecBound = 0x40000000,
    kVecNormal = 0x80000000,
};
// The flags that pick a vector other than speed. Once one of them is present, speed is written
// only if kVecNormal is set too.
constexpr uint32_t kVecOtherTargets = kVecDiv | kVecDivKeep | kVecBound | kVecKeep;

struct VectorFlagName {
    const char* name;
    uint32_t value;
};
constexpr VectorFlagName kVectorFlagNames[] = {
    {"add", kVecAdd},           {"nomuki", kVecNoMuki},   {"vec_Div", kVecDiv},         {"vec_Bound", kVecBound},
    {"vec_Normal", kVecNormal}, {"vec_Keep", kVecKeep},   {"vec_DivKeep", kVecDivKeep},
};

// "SetPosition" flags.
enum PositionFlag : int32_t {
    kPosCaptureChara = 1,
    kPosShift = 2,
    kPosChangeMuki = 4,
    kPosAdd = 8,
    kPosNoMoveChild = 16,
};

// "SetAngle" flags.
enum AngleFlag : int32_t {
    kAngleAdd = 1,
    kAnglePositionAdd = 2,
};

bool Given(int32_t value) { return value != kNotGiven; }

// An integer, or an array of flag names whose values are ORed; anything
// else is 0.
uint32_t VectorFlagsOf(const sqbind::Object& value) {
    if (value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT) return uint32_t(value.ToInt());
    if (value.GetType() != OT_ARRAY) return 0;
    uint32_t flags = 0;
    SQ_ObjectArray names(value);
    sqbind::Object element;
    for (int32_t i = 0; i < names.Length(); ++i) {
        // Elements that are not strings, and names not in the list, add nothing and do not stop
        // the loop.
        if (!names.GetAt(element, i) || element.GetType() != OT_STRING) continue;
        for (const VectorFlagName& known : kVectorFlagNames)
            if (std::strcmp(element.ToString(), known.name) == 0) flags |= known.value;
    }
    return flags;
}

// Lets a native take either a table with a "flags" slot or the flags themselves.
uint32_t TableFlags(const sqbind::Object& table) {
    return table.GetType() == OT_TABLE ? VectorFlagsOf(table.GetSlot("flags")) : VectorFlagsOf(table);
}

template <class T>
const T* InstanceOf(const sqbind::Object& value) {
    if (value.GetType() != OT_INSTANCE) return nullptr;
    HSQUIRRELVM v = value.GetVM();
    // The push and the pop must stay paired, or the VM stack would grow with each call.
    value.Push();
    const T* instance = sqbind::detail::InstanceObject<T>(v, -1);
    sq_pop(v, 1);
    return instance;
}

void ApplyComponent(int32_t& word, int32_t value, bool add) {
    if (!Given(value)) return;
    // Adding wraps on overflow, as the sum is formed in unsigned arithmetic.
    word = add ? int32_t(uint32_t(word) + uint32_t(value)) : value;
}

void ApplyToVector(ObjVector& target, const CCharaVector& update, bool add) {
    ApplyComponent(target.x, update.x, add);
    ApplyComponent(target.xAdd, update.addx, add);
    ApplyComponent(target.y, update.y, add);
    ApplyComponent(target.yAdd, update.addy, add);
    // Only a set refreshes lastX and lastY; an add leaves them as they were.
    if (add) return;
    if (Given(update.x)) target.lastX = update.x;
    if (Given(update.y)) target.lastY = update.y;
}

// The marker must pass through unchanged: negated, it would become 7654321 and be written as a
// real component.
int32_t Negated(int32_t value) { return Given(value) ? int32_t(0u - uint32_t(value)) : value; }

// Sets or adds the given components on every vector the flags name.
void UpdateVectors(CHARA_DATA& object, CCharaVector update, uint32_t flags) {
    // The update is a by-value copy, so mirroring it leaves the caller's vector alone. Facing
    // left, a script's x of 500 is stored as -500.
    if (!(flags & kVecNoMuki) && object.muki == kPositionFacingLeft) {
        update.x = Negated(update.x);
        update.addx = Negated(update.addx);
    }
    const bool add = (flags & kVecAdd) != 0;
    // The tests are independent, so one call can write several vectors: vec_Div with vec_Bound
    // writes accelVector and pushVector and leaves speed alone.
    if (flags & kVecDiv) ApplyToVector(object.accelVector, update, add);
    if (flags & kVecDivKeep) ApplyToVector(object.extraAccel, update, add);
    if (flags & kVecBound) ApplyToVector(object.pushVector, update, add);
    if (flags & kVecKeep) ApplyToVector(object.extraVector, update, add);
    if (!(flags & kVecOtherTargets) || (flags & kVecNormal)) ApplyToVector(object.speed, update, add);
}

int32_t SetVector(sqbind::Object table) {
    if (table.GetType() != OT_TABLE) return 0;
    CCharaVector update;
    update.x = Sqrat_GetIntSlot(table, "x", kNotGiven);
    update.y = Sqrat_GetIntSlot(table, "y", kNotGiven);
    update.addx = Sqrat_GetIntSlot(table, "addx", kNotGiven);
    update.addy = Sqrat_GetIntSlot(table, "addy", kNotGiven);
    MoveNative_Write([&](CHARA_DATA& o) { UpdateVectors(o, update, TableFlags(table)); });
    return 0;
}

// A field counts as left out only if it holds kNotGiven, so a vector read with GetVector normally
// writes all four components back. The flags must be a number or an array here; a table counts as
// no flags.
int32_t SetVector_CCharaVector(CCharaVector* vector, sqbind::Object flags) {
    if (!vector) return 0;
    MoveNative_Write([&](CHARA_DATA& o) { UpdateVectors(o, *vector, VectorFlagsOf(flags)); });
    return 0;
}

// Reading yields a single vector, so unlike in UpdateVectors the flags have a priority: div,
// bound, keep, divkeep, then speed.
const ObjVector& VectorSource(const CHARA_DATA& object, uint32_t flags) {
    if (flags & kVecDiv) return object.accelVector;
    if (flags & kVecBound) return object.pushVector;
    if (flags & kVecKeep) return object.extraVector;
    if (flags & kVecDivKeep) return object.extraAccel;
    return object.speed;
}

CCharaVector GetVector(sqbind::Object flagsArgument) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    const uint32_t flags = TableFlags(flagsArgument);
    const ObjVector& source = VectorSource(*object, flags);
    CCharaVector result{source.x, source.y, source.xAdd, source.yAdd};
    // Undoes the mirroring of UpdateVectors: a stored -500 reads as 500 while the object faces
    // left. If it has turned since the set, the sign comes out reversed.
    if (!(flags & kVecNoMuki) && object->muki == kPositionFacingLeft) {
        result.x = int32_t(0u - uint32_t(result.x));
        result.addx = int32_t(0u - uint32_t(result.addx));
    }
    return result;
}

bool HasSlot(const sqbind::Object& table, const char* name) { return !table.GetSlot(name).IsNull(); }

int32_t ClearTriVector(sqbind::Object table) {
    if (table.GetType() != OT_TABLE) return 0;
    // Only the presence of a slot matters, not its value, so x = 0 clears the horizontal part just
    // as x = 1 does.
    const bool clearX = HasSlot(table, "x");
    const bool clearY = HasSlot(table, "y");
    MoveNative_Write([clearX, clearY](CHARA_DATA& o) {
        if (clearX) {
            o.speed.x = o.speed.xAdd = o.speed.lastX = 0;
            o.accelVector.x = o.accelVector.xAdd = o.accelVector.lastX = 0;
            // Besides speed and acceleration, the axis loses its wave, and x also loses its speed
            // limit. The push and extra vectors are not touched.
            o.waveX = ObjWave{};
            o.speedLimitX = 0;
        }
        if (clearY) {
            o.speed.y = o.speed.yAdd = o.speed.lastY = 0;
            o.accelVector.y = o.accelVector.yAdd = o.accelVector.lastY = 0;
            o.waveY = ObjWave{};
        }
    });
    return 0;
}

void SetVector_MaxX(int32_t limit) {
    // The sign is fixed by the facing at the time of the call; turning later does not change it
    // here. The limit has to fit in 16 bits, the width it is stored in.
    MoveNative_Write([limit](CHARA_DATA& o) { o.speedLimitX = int16_t(o.muki == kPositionFacingLeft ? -limit : limit); });
}

// The object a fighter holds: its player's captured object, else its own.
CHARA_DATA* PositionHolder(CHARA_DATA& object) {
    CHARA_DATA* held = object.GetPlayerOrSelf()->captureLink;
    return held ? held : object.captureLink;
}

CCharaPosition VisiblePosition(const CHARA_DATA& object) {
    return {object.posX + object.originX, object.posY + object.originY};
}

CCharaPosition GetPosition(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    // With the capture flag and nothing held, the object becomes null and the result is a default
    // position.
    if (Sqrat_GetIntSlot(table, "flags", 0) & kPosCaptureChara) object = PositionHolder(*object);
    return object ? VisiblePosition(*object) : CCharaPosition{};
}

int32_t ScaledComponent(int32_t value, int32_t flags) {
    if (!Given(value) || !(flags & kPosShift)) return value;
    // Turns whole pixels into 1/128 pixel, so 10 becomes 1280. The 64-bit product is clamped,
    // which keeps large values from overflowing. A scaled value cannot be mistaken for the marker,
    // which is odd and so no multiple of 128.
    return int32_t(std::clamp<int64_t>(int64_t(value) * kSubPixels, INT32_MIN, INT32_MAX));
}

// The held object keeps its place on screen while its holder moves.
void KeepChildPlace(CHARA_DATA& moved, CHARA_DATA& current, int32_t x, int32_t y) {
    CHARA_DATA* child = PositionHolder(moved);
    if (!child) return;
    if (Given(x)) {
        // Relies on the holder's position being updated already. When moved and current are the
        // same object, the sum of offset and origin is unchanged: a child at 300 from origin 1000,
        // whose holder goes to 1200, gets offset 100 and origin 1200, still 1300.
        child->posX += child->originX - moved.posX;
        child->originX = current.posX;
    }
    if (Given(y)) {
        child->posY += child->originY - moved.posY;
        child->originY = current.posY;
    }
}

// Takes a CCharaPosition, which is set as it stands, or a table whose flags can redirect, mirror,
// scale or add. Returns 1 when the position was processed and 0 when there was no object to move
// or the argument had another type.
int32_t SetPosition(sqbind::Object value) {
    CHARA_DATA* current = BtlScript_CurrentObject();
    if (!current) return 0;
    int32_t x = kNotGiven;
    int32_t y = kNotGiven;
    int32_t flags = 0;
    CHARA_DATA* moved = current;
    if (const CCharaPosition* position = InstanceOf<CCharaPosition>(value)) {
        x = position->x;
        y = position->y;
    } else if (value.GetType() == OT_TABLE) {
        x = Sqrat_GetIntSlot(value, "x", kNotGiven);
        y = Sqrat_GetIntSlot(value, "y", kNotGiven);
        flags = Sqrat_GetIntSlot(value, "flags", 0);
        if (flags & kPosCaptureChara) moved = PositionHolder(*current);
        if (!moved) return 0;
        // The facing tested is that of the object being moved, which under the capture flag is the
        // held one.
        if ((flags & kPosChangeMuki) && moved->muki == kPositionFacingLeft) x = Negated(x);
    } else {
        return 0;
    }
    x = ScaledComponent(x, flags);
    y = ScaledComponent(y, flags);
    const bool add = (flags & kPosAdd) != 0;
    ApplyComponent(moved->posX, x, add);
    ApplyComponent(moved->posY, y, add);
    // Has to follow the two writes above, because KeepChildPlace reads the new position.
    if (flags & kPosNoMoveChild) KeepChildPlace(*moved, *current, x, y);
    return 1;
}

int32_t MoveStartPosition() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    // An object that is not live stays put, but its visible x is still returned.
    if (object->IsLive()) Chara_MoveToStartPosition(*object);
    return object->posX + object->originX;
}

// Screen fractions: x across 640 pixels, y up across 360.
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 360.0f;

int32_t TruncatedInt(double value) {
    // Converting a NaN or an out-of-range double to an integer is undefined, so the first becomes
    // 0 and the second is clamped.
    if (!std::isfinite(value)) return 0;
    return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

CCharaPosition GetScreenPosition() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    const CCharaPosition visible = VisiblePosition(*object);
    // An x of 40960 is 320 pixels and gives 0.5; a y of -23040 is 180 pixels up and also gives
    // 0.5, since the negative factor turns y upward.
    float x = float(visible.x) / kSubPixels * (1.0f / kScreenWidth);
    float y = float(visible.y) / kSubPixels * (-1.0f / kScreenHeight);
    Hook_Call(MoveTable_Services().screenTransform, x, y);
    return {TruncatedInt(x), TruncatedInt(y)};
}

// The remainder of a negative number is negative in C++, hence the added turn: -2500 gives 7500,
// and 12500 gives 2500.
int32_t WrapAngle(int64_t angle) { return int32_t(((angle % kFullTurn) + kFullTurn) % kFullTurn); }

int32_t SetAngle(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || table.GetType() != OT_TABLE) return 1;
    const int32_t flags = Sqrat_GetIntSlot(table, "flags", 0);
    const bool moveCentre = (flags & kAnglePositionAdd) != 0;
    // The rotation centre is written before the angle is looked at, so a table with only "cx" or
    // "cy" still moves it.
    ApplyComponent(object->rotCenterX, Sqrat_GetIntSlot(table, "cx", kNotGiven), moveCentre);
    ApplyComponent(object->rotCenterY, Sqrat_GetIntSlot(table, "cy", kNotGiven), moveCentre);
    int64_t angle = 0;
    const int32_t given = Sqrat_GetIntSlot(table, "angle", kNotGiven);
    const sqbind::Object halfTurns = table.GetSlot("angle_float");
    // The integer "angle" takes precedence over "angle_float" when both are given.
    if (Given(given)) {
        angle = given;
    } else if (halfTurns.GetType() == OT_FLOAT || halfTurns.GetType() == OT_INTEGER) {
        const double value = double(halfTurns.ToFloat()) * (kFullTurn / 2);
        // The clamp keeps the conversion, and the sum with the old angle below, well inside 64
        // bits.
        angle = std::isfinite(value) ? int64_t(std::clamp(value, -1e12, 1e12)) : 0;
    } else {
        return 1;
    }
    object->angle = WrapAngle((flags & kAngleAdd) ? object->angle + angle : angle);
    return 1;
}

int32_t GetAngle() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.angle; });
}

void SetScale(sqbind::Object table) {
    if (table.GetType() != OT_TABLE) return;
    MoveNative_Write([&table](CHARA_DATA& o) {
        // An axis left out is reset to 10000, which is a scale of 1, and does not keep its old
        // value. A y of 15000 stores 1.5.
        o.scaleX = float(Sqrat_GetIntSlot(table, "x", 10000)) / kScaleUnit;
        o.scaleY = float(Sqrat_GetIntSlot(table, "y", 10000)) / kScaleUnit;
    });
}

CCharaPosition GetScale() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    return {TruncatedInt(object->scaleX * kScaleUnit), TruncatedInt(object->scaleY * kScaleUnit)};
}

}  // namespace

// Scripts call the natives by these strings, so changing one breaks the scripts that use it.
void PositionNatives_Bind(sqbind::Table& table) {
    table.Func("SetVector", SetVector)
        .Func("GetVector", GetVector)
        .Func("SetVector_CCharaVector", SetVector_CCharaVector)
        .Func("ClearTriVector", ClearTriVector)
        .Func("SetVector_MaxX", SetVector_MaxX)
        .Func("GetPosition", GetPosition)
        .Func("SetPosition", SetPosition)
        .Func("MoveStartPosition", MoveStartPosition)
        .Func("GetScreenPosition", GetScreenPosition)
        .Func("SetAngle", SetAngle)
        .Func("GetAngle", GetAngle)
        .Func("SetScale", SetScale)
        .Func("GetScale", GetScale);
}
