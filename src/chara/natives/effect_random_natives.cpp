// The random natives of "BMvEff". Every one draws from the battle's global
// generator, and exactly as many times as it says: the number of draws a
// frame makes is battle state that rollback and replays repeat.
#include "chara/natives/effect_native_args.h"
#include "files/det_math.h"
#include "script/slot_readers.h"
#include "sound/sync_rand.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::CCharaPosition;
using BtlMvFunc::CCharaRect;

namespace {

// Pi as the point-on-ellipse native writes it.
constexpr double kRandomEffectPi = 3.14159265;

int32_t Random() { return SyncRand_Raw(); }

// The top draws round up to exactly 1.0.
float Random_F() { return float(SyncRand_NextUnit()); }

int32_t Random_Limit(int32_t n) { return Trunc_ToInt32(SyncRand_NextUnit() * n); }

float Random_FAbs(int32_t n) { return float((2.0 * SyncRand_NextUnit() - 1.0) * n); }

CCharaPosition Random_PointRect(sqbind::Object params) {
    if (params.GetType() != OT_TABLE) return {};
    CCharaRect rect;
    const CCharaRect* given = EffInstance<CCharaRect>(params.GetSlot("rect"));
    if (given) {
        rect = *given;
    } else {
        rect = {Sqrat_GetIntSlot(params, "sx", 0), Sqrat_GetIntSlot(params, "sy", 0), Sqrat_GetIntSlot(params, "ex", 0),
                Sqrat_GetIntSlot(params, "ey", 0)};
    }
    // x draws first, then y; both always draw.
    const double rx = SyncRand_NextUnit();
    const double ry = SyncRand_NextUnit();
    CCharaPosition point;
    point.x = int32_t(uint32_t(rect.sx) + uint32_t(Trunc_ToInt32((double(rect.ex) - rect.sx) * rx)));
    point.y = int32_t(uint32_t(rect.sy) + uint32_t(Trunc_ToInt32((double(rect.ey) - rect.sy) * ry)));
    return point;
}

// A point on the ellipse, from straight up turning clockwise on screen.
CCharaPosition Random_PointRad(sqbind::Object params) {
    if (params.GetType() != OT_TABLE) return {};
    const int32_t radx = Sqrat_GetIntSlot(params, "radx", 0);
    const int32_t rady = Sqrat_GetIntSlot(params, "rady", 0);
    if (radx == 0 && rady == 0) return {};
    const double angle = 2.0 * (SyncRand_NextUnit() * kRandomEffectPi);
    CCharaPosition point;
    point.x = Trunc_ToInt32(DetSin(angle) * radx);
    point.y = Trunc_ToInt32(-(DetCos(angle) * rady));
    return point;
}

}  // namespace

void EffectRandomNatives_Bind(sqbind::Table& table) {
    table.Func("Random", Random)
        .Func("Random_F", Random_F)
        .Func("Random_Limit", Random_Limit)
        .Func("Random_FAbs", Random_FAbs)
        .Func("Random_PointRect", Random_PointRect)
        .Func("Random_PointRad", Random_PointRad);
}
