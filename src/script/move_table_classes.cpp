/*
 * Makes the C++ value records usable from battle scripts. Each binder takes the caller's table,
 * makes classes on that table's VM, names the fields and getters scripts may use, and stores each
 * class in the table under its script name. MoveTableClasses_Bind runs the four binders in turn,
 * and nothing is kept here between calls. The strings are what scripts see: renaming a C++ member
 * leaves scripts working, while changing a string breaks those that use it.
 */
#include "script/move_table_classes.h"

#include "sqbind/sqbind.h"

using namespace BtlMvFunc;

namespace {

// The class of T on the table's VM (made there once, then reused).
template <class T>
sqbind::Class<T> Define(sqbind::Table& table) {
    // Taking the VM from the table keeps a class and the slot that holds it on the same VM. T
    // cannot be deduced from the argument, so callers spell it out.
    return sqbind::Class<T>(table.GetVM());
}

void BindGeometry(sqbind::Table& table) {
    auto vector = Define<CCharaVector>(table);
    vector.Var("x", &CCharaVector::x).Var("y", &CCharaVector::y);
    vector.Var("addx", &CCharaVector::addx).Var("addy", &CCharaVector::addy);
    // Here and in the other binders Bind follows the Var calls, so the table receives a class that
    // already has its members.
    table.Bind("CCharaVector", vector);

    auto position = Define<CCharaPosition>(table);
    position.Var("x", &CCharaPosition::x).Var("y", &CCharaPosition::y);
    table.Bind("CCharaPosition", position);

    auto rect = Define<CCharaRect>(table);
    rect.Var("sx", &CCharaRect::sx).Var("sy", &CCharaRect::sy).Var("ex", &CCharaRect::ex).Var("ey", &CCharaRect::ey);
    table.Bind("CCharaRect", rect);

    auto points = Define<CCharaPoint4>(table);
    // Each corner is a pair of flat names, x0/y0 to x3/y3; scripts have no array to index.
    points.Var("x0", &CCharaPoint4::x0).Var("y0", &CCharaPoint4::y0).Var("x1", &CCharaPoint4::x1);
    points.Var("y1", &CCharaPoint4::y1).Var("x2", &CCharaPoint4::x2).Var("y2", &CCharaPoint4::y2);
    points.Var("x3", &CCharaPoint4::x3).Var("y3", &CCharaPoint4::y3);
    table.Bind("CCharaPoint4", points);
}

void BindMvStatus(sqbind::Table& table) {
    using S = MvStatus;
    auto status = Define<S>(table);
    // All eighteen fields are bound as members, and all but FrameCallCount also get a getter
    // below. A new field in MvStatus stays invisible to scripts until it is named here.
    status.Var("CharaNo", &S::CharaNo).Var("CallCount", &S::CallCount).Var("FrameCallCount", &S::FrameCallCount);
    status.Var("MvCount", &S::MvCount).Var("MvCountFrame", &S::MvCountFrame);
    status.Var("isUpdate", &S::isUpdate).Var("isFrameUpdate", &S::isFrameUpdate);
    status.Var("DataPattern", &S::DataPattern).Var("DataFrame", &S::DataFrame).Var("isLanding", &S::isLanding);
    status.Var("DataDelayVal", &S::DataDelayVal).Var("DataDelay", &S::DataDelay).Var("flags", &S::flags);
    status.Var("FrameID", &S::FrameID).Var("Param0", &S::Param0).Var("Param1", &S::Param1);
    status.Var("Param2", &S::Param2).Var("Param3", &S::Param3);
    // Read is instantiated once per field, giving methods of one signature that return int32_t. A
    // 16-bit field is widened with its sign, so a Param0 holding the bits 0xFFFF answers -1, not
    // 65535.
    status.Func("GetCharaNo", &S::Read<&S::CharaNo>)
        .Func("GetCallCount", &S::Read<&S::CallCount>)
        .Func("GetMvCount", &S::Read<&S::MvCount>)
        .Func("GetMvCountFrame", &S::Read<&S::MvCountFrame>)
        .Func("IsUpdate", &S::Read<&S::isUpdate>)
        .Func("IsFrameUpdate", &S::Read<&S::isFrameUpdate>)
        .Func("GetDataPattern", &S::Read<&S::DataPattern>)
        .Func("GetDataFrame", &S::Read<&S::DataFrame>)
        .Func("GetFrameID", &S::Read<&S::FrameID>)
        .Func("IsLanding", &S::Read<&S::isLanding>)
        .Func("GetDataDelayVal", &S::Read<&S::DataDelayVal>)
        .Func("GetDataDelay", &S::Read<&S::DataDelay>)
        .Func("GetFlags", &S::Read<&S::flags>)
        .Func("GetParam0", &S::Read<&S::Param0>)
        .Func("GetParam1", &S::Read<&S::Param1>)
        .Func("GetParam2", &S::Read<&S::Param2>)
        .Func("GetParam3", &S::Read<&S::Param3>);
    table.Bind("MvStatus", status);

    using H = MvHitStatus;
    auto hit = Define<H>(table);
    hit.Var("Type", &H::Type).Var("PosState", &H::PosState).Var("isDown", &H::isDown).Var("Count", &H::Count);
    hit.Var("isFirstUpdate", &H::isFirstUpdate).Var("isCatchFlag", &H::isCatchFlag);
    // Squirrel names are case-sensitive, so the method IsDown and the member isDown are two
    // separate slots; both give the same value.
    hit.Var("isMoveable", &H::isMoveable).Func("IsDown", &H::IsDown);
    table.Bind("MvHitStatus", hit);
}

void BindHitInfo(sqbind::Table& table) {
    using I = MvHitImpactInfo;
    auto impact = Define<I>(table);
    // The widths are mixed: atk_guard and flags are 32-bit and the other nine fields 16-bit, so a
    // value above 32767 fits only in those two.
    impact.Var("type", &I::type).Var("d_state", &I::d_state).Var("atk_guard", &I::atk_guard);
    impact.Var("atk_throw", &I::atk_throw).Var("def_guard", &I::def_guard).Var("tug_break", &I::tug_break);
    impact.Var("armor_break", &I::armor_break).Var("counterhit", &I::counterhit);
    impact.Var("counterhittmp", &I::counterhittmp).Var("vectortype", &I::vectortype).Var("flags", &I::flags);
    table.Bind("MvHitImpactInfo", impact);

    auto effect = Define<MvHitEffectInfo>(table);
    // Shares its name with the impact record's vectortype but is 32-bit here and 16-bit there.
    effect.Var("vectortype", &MvHitEffectInfo::vectortype);
    table.Bind("MvHitEffectInfo", effect);

    using N = MvInterruptInfo;
    auto interrupt = Define<N>(table);
    interrupt.Var("type", &N::type).Var("Param0", &N::Param0).Var("Param1", &N::Param1);
    interrupt.Var("Param2", &N::Param2).Var("Param3", &N::Param3).Var("Param4", &N::Param4);
    table.Bind("MvInterruptInfo", interrupt);
}

void BindBattleViews(sqbind::Table& table) {
    // The one class here whose script name differs from its C++ name.
    auto recover = Define<CPcRecoverStatus>(table);
    recover.Var("Type", &CPcRecoverStatus::Type).Var("Stick", &CPcRecoverStatus::Stick);
    table.Bind("MvRecoverStatus", recover);

    using R = MvRoundStatus;
    auto round = Define<R>(table);
    round.Var("isKo", &R::isKo).Var("isMyKo", &R::isMyKo).Var("isWinRound", &R::isWinRound);
    round.Var("isLoseRound", &R::isLoseRound).Var("isExtraRound", &R::isExtraRound);
    round.Var("isFirstLoseRound", &R::isFirstLoseRound).Var("Time", &R::Time).Var("TimeUpdate", &R::TimeUpdate);
    round.Var("Round", &R::Round).Var("WinType", &R::WinType).Var("CharaMoveMode", &R::CharaMoveMode);
    table.Bind("MvRoundStatus", round);

    auto network = Define<MvNetworkInfo>(table);
    network.Var("NetworkVsMode", &MvNetworkInfo::NetworkVsMode);
    network.Var("NetworkVsControlType", &MvNetworkInfo::NetworkVsControlType);
    table.Bind("MvNetworkInfo", network);

    // Bound without members: the six words sit in an array and have no script names, so this line
    // gives scripts just the type.
    table.Bind("MvStageStatus", Define<MvStageStatus>(table));
}

}  // namespace

void MoveTableClasses_Bind(sqbind::Table& table) {
    // No binder uses another's result; this order only decides the order in which the classes are
    // made.
    BindGeometry(table);
    BindMvStatus(table);
    BindHitInfo(table);
    BindBattleViews(table);
}
