/*
 * Answers the questions a command script asks before a skill starts. A native looks up the current
 * object, reads its fields, its owner's or a service hook, and hands back an integer or a copy of
 * a command record. Cancel questions run through two functions that code outside the scripts can
 * call too: one settles a cancel level from the frame and a running override, the other weighs it
 * against the contact made. Registration fills one table, borrows three entries from the move
 * table, which must already be in the root, and adds constants and debugging tables.
 */
#include "chara/natives/command_check_natives.h"

#include <algorithm>
#include <iterator>

#include "chara/input/fighter_commands.h"
#include "chara/input/fighter_input_services.h"
#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/sprite_types.h"
#include "gfx/debug_text.h"
#include "gfx/draw_list.h"
#include "script/skill_command_list.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kCancelAsIs = 255;
constexpr int32_t kMayAct = 255;
constexpr int32_t kLevelDivisor = 10;
constexpr int32_t kNoStatusRatio = 100;
constexpr int32_t kFullLevel = 1000;
constexpr int32_t kAirJumpCount = 17;
constexpr int32_t kAirJumpAllowed = 19;
constexpr int32_t kDashAirborne = 255;
constexpr int32_t kComboLimitCurrent = 255;
constexpr int32_t kComboLimitBits = 128 * 8;
constexpr int32_t kGuardCancelTime = 12;
// Compared with the answer of Chara_PositionState, whose numbering differs from the script
// constant _PosState_Air (2).
constexpr int32_t kPositionAir = 1;
constexpr int32_t kCmdRecords = 2;
constexpr int32_t kCmdWords = 10;
constexpr int32_t kCmdLastButton = 9;
constexpr int32_t kCmdCancelFlags = 7;
constexpr int32_t kCmdCancelFlagCount = 3;

// "CheckState" bits.
enum StateBit : int32_t {
    kStateGuard = 1,
    kStateGuardCancel = 2,
};

// "CheckCancel" bits.
enum CancelBit : int32_t {
    kCancelFirstLevel = 1,
    kCancelSecondLevel = 2,
    kCancelFlagA = 4,
    kCancelFlagB = 8,
};

// Cancel levels: on contact, always, on a damaging contact.
enum CancelLevel : int32_t {
    kLevelOnContact = 1,
    kLevelAlways = 2,
    kLevelOnDamage = 3,
};

// "CmdInfo.GetCancel" kinds and their slots; other kinds read slot 0.
struct CancelSlot {
    int32_t kind;
    int32_t slot;
};
// Slot n is read from word 1 + n of the second command record: kind 4 maps to slot 3 and so to
// word 4, kind 6 to slot 5 and word 6. An unlisted kind such as 3 reads word 1.
constexpr CancelSlot kCancelSlots[] = {{1, 1}, {2, 2}, {4, 3}, {8, 4}, {6, 5}};

const MoveTableServices& CheckMoveTable() { return MoveTable_Services(); }

// Unlike OwnerOrParentsOwner this does not fall back to the parent; on null the callers answer 0
// or an empty record.
PLAYER_DATA* CheckedOwnerOf(const CHARA_DATA& object) { return object.ownerPlayer; }

// The owner, else the owner of the parent.
PLAYER_DATA* OwnerOrParentsOwner(const CHARA_DATA& object) {
    if (object.ownerPlayer) return object.ownerPlayer;
    return object.parentLink ? object.parentLink->ownerPlayer : nullptr;
}

int32_t GetHP() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.hp; });
}

// The level counts in thousandths and is divided by ten with the remainder dropped: 1000 gives
// 100, 755 gives 75. An owner without a status record counts as full, an object without an owner
// gives 0.
int32_t GetHPRatio() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const PLAYER_DATA* owner = CheckedOwnerOf(o);
        if (!owner) return 0;
        if (!owner->statusRecord) return kNoStatusRatio;
        return Hook_Ask(CheckMoveTable().lifeLevel, kFullLevel, static_cast<const CharaStatusData&>(*owner->statusRecord),
                        o.hp) /
               kLevelDivisor;
    });
}

BtlSideGaugeView SideGauge(const CHARA_DATA& object) {
    return Hook_Ask(CheckMoveTable().sideGauge, BtlSideGaugeView{}, int32_t(object.side));
}

int32_t GetComboGauge() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const BtlSideGaugeView gauge = SideGauge(o);
        return gauge.mode == 1 ? gauge.altValue : gauge.value;
    });
}

int32_t GetComboGaugeEx() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const BtlSideGaugeView gauge = SideGauge(o);
        if (gauge.mode == 1) return gauge.altValue;
        // The reserved amount comes off and the result stops at 0: a value of 2000 gives 1500 with
        // 500 reserved and 0 with 3000. Subtracting in 64 bits avoids overflow.
        return int32_t(std::max<int64_t>(int64_t(gauge.value) - o.spUseReserved, 0));
    });
}

int32_t IsMoveAble() {
    return MoveNative_Read([](CHARA_DATA& o) { return int32_t(o.GetActiveSlotFlag()); });
}

int32_t IsAddCommand() { return g_BtlStatusStack.Top().extra != 0 ? 1 : 0; }

int32_t CheckFireballLimit(int32_t index) {
    return MoveNative_Read([index](CHARA_DATA& o) { return Hook_Ask(CheckMoveTable().fireballLimit, 0, o, index); });
}

int32_t CheckUserParam(int32_t index) {
    return MoveNative_Read([index](CHARA_DATA& o) { return Hook_Ask(CheckMoveTable().userParam, 0, o, index); });
}

int32_t CheckState(int32_t bits) {
    return MoveNative_Read([bits](CHARA_DATA& o) {
        // Without a guard status both bits fail. The guard bit then passes at once, while the
        // guard-cancel bit also needs stateTimer below 12: 11 answers 2, 12 answers 0.
        if (!o.guardStatus) return 0;
        if (bits & kStateGuard) return 2;
        return (bits & kStateGuardCancel) && o.stateTimer < kGuardCancelTime ? 2 : 0;
    });
}

int32_t FrameCancelLevel(const CHARA_DATA& object, int32_t which) {
    if (!object.frameRecord) return 0;
    return Hook_Ask(FighterInput_Services().frameCancelLevel, 0, object, which);
}

// Gives the level after any override, where GetCancelFlagData gives the frame's own. The frame
// record is tested here because Chara_CancelLevel would return an override's byte even without
// one.
int32_t CheckCancelFlag(int32_t which) {
    return MoveNative_Read([which](CHARA_DATA& o) { return o.frameRecord ? Chara_CancelLevel(o, which) : 0; });
}

int32_t GetCancelFlagData(int32_t which) {
    return MoveNative_Read([which](CHARA_DATA& o) { return FrameCancelLevel(o, which); });
}

int32_t CheckCancel(int32_t bits) {
    return MoveNative_Read([bits](CHARA_DATA& o) { return Chara_CheckCancel(o, bits); });
}

// An object in the air first meets two tests, each switched off by 0: the height reached, then
// dashCheck still below frames. Height grows towards negative Y, so with height 500 a posY of -600
// passes and -400 does not. Passing either answers 255; in all other cases the answer is
// dashCheck2.
int32_t CheckDash(int32_t height, int32_t frames) {
    return MoveNative_Read([height, frames](CHARA_DATA& o) {
        if (Chara_PositionState(o) == kPositionAir) {
            if (height != 0 && int64_t(o.posY) <= -int64_t(height)) return kDashAirborne;
            if (frames != 0 && int32_t(o.dashCheck) < frames) return kDashAirborne;
        }
        return int32_t(o.dashCheck2);
    });
}

// Needs the permission byte and a count below the limit: with limit 2, counts 0 and 1 pass and 2
// does not. The limit is compared as a byte, so it has to lie between 0 and 255.
int32_t CheckAirJump(int32_t limit) {
    return MoveNative_Read([limit](CHARA_DATA& o) {
        return o.airBytes[kAirJumpAllowed] && o.airBytes[kAirJumpCount] < uint8_t(limit) ? 1 : 0;
    });
}

// Changes only the permission; the count that CheckAirJump compares stays as it is, also after
// ResetAirJump.
int32_t SetAirJump(int32_t allowed) {
    return MoveNative_Read([allowed](CHARA_DATA& o) {
        o.airBytes[kAirJumpAllowed] = allowed != 0 ? 1 : 0;
        return 1;
    });
}

int32_t ResetAirJump() { return SetAirJump(1); }

// The current level is tested before the range, so it answers 255 whatever its own bit holds.
// Other numbers pick one bit: 19 reads bit 3 of byte 2.
int32_t CheckComboLimit(int32_t bit) {
    return MoveNative_Read([bit](CHARA_DATA& o) {
        const PLAYER_DATA* owner = CheckedOwnerOf(o);
        if (!owner) return 0;
        if (bit == owner->comboLimitLevel) return kComboLimitCurrent;
        if (bit < 0 || bit >= kComboLimitBits) return 0;
        return (owner->comboLimitBits[bit / 8] >> (bit % 8)) & 1;
    });
}

int32_t GetComboLimitLevel() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const PLAYER_DATA* owner = CheckedOwnerOf(o);
        return owner ? owner->comboLimitLevel : 0;
    });
}

int32_t CheckSeedCost(int32_t) { return 0; }

// Takes one name or an array of names and answers 1 on an exact match with the current move's
// name. Elements that are not strings are passed over, and an empty array gives 0.
int32_t CheckMoveName(sqbind::Object names) {
    return MoveNative_Read([&names](CHARA_DATA& o) {
        auto matches = [&o](const sqbind::Object& name) {
            return name.GetType() == OT_STRING && o.move.mvName == name.ToString();
        };
        if (names.GetType() != OT_ARRAY) return matches(names) ? 1 : 0;
        SQ_ObjectArray list(names);
        sqbind::Object element;
        for (int32_t i = 0; i < list.Length(); ++i)
            if (list.GetAt(element, i) && matches(element)) return 1;
        return 0;
    });
}

// A table without a value slot leaves the buffer alone but still answers 1 when there is a current
// object; an explicit 0 is written.
int32_t SetSpUseBufferTmp(sqbind::Object table) {
    if (table.GetType() != OT_TABLE) return 0;
    return MoveNative_Read([&table](CHARA_DATA& o) {
        const PLAYER_DATA* owner = OwnerOrParentsOwner(o);
        const sqbind::Object value = table.GetSlot("value");
        if (owner && owner->commandData && !value.IsNull())
            owner->commandData->spUseBuffer = Sqrat_GetIntSlot(table, "value", 0);
        return 1;
    });
}

int32_t GetSpUseBufferTmp() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.spUseReserved; });
}

int32_t GetSpCommandFlag(int32_t index) {
    return MoveNative_Read([index](CHARA_DATA& o) {
        const PLAYER_DATA* owner = OwnerOrParentsOwner(o);
        return owner ? Hook_Ask(CheckMoveTable().spCommandFlag, 0, *owner, index) : 0;
    });
}

// These three read the shared command match and not the current object, so they answer even when
// there is none.
int32_t IsDirectCommand() { return g_BtlCommandMatch.forced != 0 ? 1 : 0; }
int32_t GetSuccessButton() { return g_BtlCommandMatch.lastButtons; }
int32_t GetSuccessButtonPos() { return g_BtlCommandMatch.commandIndex; }

// A failed lookup gives a record of zeros, so scripts can call the CmdInfo methods on the result
// without testing it. The record is a copy and does not follow later changes to the owner's.
CBtlCmdInfo GetCmdInfoEx(int32_t index) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    const PLAYER_DATA* owner = object ? CheckedOwnerOf(*object) : nullptr;
    if (!owner || index < 0 || index >= int32_t(std::size(owner->cmdInfo))) return {};
    return owner->cmdInfo[index];
}

CBtlCmdInfo GetCmdInfo() { return GetCmdInfoEx(0); }

// Methods of "CmdInfo": a word of one of the two command sub-records.
int32_t CmdWord(const CBtlCmdInfo& info, int32_t record, int64_t word) {
    // InfoGetNum and InfoGetLastButton pass the script's number straight on as the record, so this
    // check is what keeps them inside the array.
    if (record < 0 || record >= kCmdRecords || word < 0 || word >= kCmdWords) return 0;
    return info.commands[record][word];
}

int32_t CancelSlotOf(int32_t kind) {
    for (const CancelSlot& entry : kCancelSlots)
        if (entry.kind == kind) return entry.slot;
    return 0;
}

int32_t InfoGetNum(const CBtlCmdInfo& info, int32_t i) { return CmdWord(info, i, 0); }
int32_t InfoGetLastButton(const CBtlCmdInfo& info, int32_t i) { return CmdWord(info, i, kCmdLastButton); }
int32_t InfoGetCancel(const CBtlCmdInfo& info, int32_t kind) { return CmdWord(info, 1, 1 + CancelSlotOf(kind)); }
int32_t InfoGetCancelFlag(const CBtlCmdInfo& info, int32_t i) {
    return i >= 0 && i < kCmdCancelFlagCount ? CmdWord(info, 1, kCmdCancelFlags + int64_t(i)) : 0;
}
int32_t InfoGetFrame(const CBtlCmdInfo& info, int32_t) { return info.frame; }

// Wraps an answer function as a raw Squirrel native. Stack slot 1 holds the instance and slot 2
// the first argument; a missing or non-integer argument counts as 0, so GetNum() reads record 0.
// Without an instance the answer is 0.
template <int32_t (*Answer)(const CBtlCmdInfo&, int32_t)>
SQInteger InfoMethod(HSQUIRRELVM v) {
    const CBtlCmdInfo* info = sqbind::detail::InstanceObject<CBtlCmdInfo>(v, 1);
    SQInteger argument = 0;
    if (sq_gettop(v) >= 2 && sq_gettype(v, 2) == OT_INTEGER) sq_getinteger(v, 2, &argument);
    sq_pushinteger(v, info ? Answer(*info, int32_t(argument)) : 0);
    return 1;
}

void BindCmdInfo(sqbind::Table& table) {
    sqbind::Class<CBtlCmdInfo> info(table.GetVM());
    HSQUIRRELVM v = table.GetVM();
    // The raw methods go into the object on top of the stack, so the class is pushed first and
    // popped afterwards to keep the stack balanced.
    info.Push();
    MoveNative_BindRawMethod(v, "GetLastButton", InfoMethod<InfoGetLastButton>);
    MoveNative_BindRawMethod(v, "GetCancel", InfoMethod<InfoGetCancel>);
    MoveNative_BindRawMethod(v, "GetCancelFlag", InfoMethod<InfoGetCancelFlag>);
    MoveNative_BindRawMethod(v, "GetFrame", InfoMethod<InfoGetFrame>);
    MoveNative_BindRawMethod(v, "GetNum", InfoMethod<InfoGetNum>);
    sq_pop(v, 1);
    table.Bind("CmdInfo", info);
}

// The natives the move-table family already answers the same way.
void ShareMoveTableNative(sqbind::Table& table, const char* name) {
    // If BMvTbl is not in the root yet, the name is left out without an error, so the move table
    // has to be registered before this family.
    const sqbind::Object moveTable = sqbind::RootTable(table.GetVM()).GetSlot("BMvTbl");
    if (moveTable.GetType() == OT_TABLE) table.Bind(name, moveTable.GetSlot(name));
}

// The debugging tables: the log writes nothing; "debugfont" draws text
// over the scene with the debug text drawer, in the colour and priority its
// scripts set last; "debugfontL" accepts its calls and draws nothing.
void DoNothingText(const char*) {}
void DoNothingInt(int32_t) {}
void DoNothingDraw(int32_t, int32_t, const char*) {}

struct DebugFontPen {
    int32_t priority = 0;
    uint32_t colour = 0xFFFFFFFFu;
};
DebugFontPen g_debugFontPen;

void DebugFontSetPriority(int32_t priority) { g_debugFontPen.priority = priority; }
void DebugFontSetColour(int32_t colour) { g_debugFontPen.colour = uint32_t(colour); }
void DebugFontDraw(int32_t x, int32_t y, const char* text) {
    if (text) DebugText_Draw(DrawList_Default(), x, y, text, 1.0f, 1.0f, g_debugFontPen.colour, g_debugFontPen.priority);
}

struct LogsFile {
    void Open(const char*) {}
    void Close() {}
};

void BindDebugTables(HSQUIRRELVM v) {
    sqbind::RootTable root(v);
    sqbind::Table log(v);
    log.Func("write", DoNothingText).Func("write_r", DoNothingText);
    sqbind::Class<LogsFile> file(v);
    for (const char* name : {"open", "opennew", "write", "write_r", "writeD", "writeD_r"}) file.Func(name, &LogsFile::Open);
    file.Func("close", &LogsFile::Close);
    log.Bind("_LogsFile", file);
    root.Bind("debuglog", log);
    // The pen is global and outlives the VM. Without this reset, scripts of a new VM would start
    // with the colour and priority set last in the old one.
    g_debugFontPen = DebugFontPen{};
    sqbind::Table font(v);
    font.Func("setprio", DebugFontSetPriority).Func("setcolor", DebugFontSetColour).Func("draw", DebugFontDraw);
    root.Bind("debugfont", font);
    sqbind::Table fontL(v);
    fontL.Func("setprio", DoNothingInt).Func("setcolor", DoNothingInt).Func("draw", DoNothingDraw);
    fontL.Func("draw_message", DoNothingText);
    root.Bind("debugfontL", fontL);
}

struct CommandConstant {
    const char* name;
    int32_t value;
};
// Position and skill values are bits that combine: ground 5 is stand 1 plus crouch 4, always 7
// adds air 2, and _SkillType_ExSpecial 6 is special 2 plus ex 4.
constexpr CommandConstant kCommandConstants[] = {
    {"_PosState_Stand", 1},    {"_PosState_Air", 2},          {"_PosState_Crouch", 4},
    {"_PosState_Ground", 5},   {"_PosState_Always", 7},       {"_SkillType_None", 0},
    {"_SkillType_Normal", 1},  {"_SkillType_Special", 2},     {"_SkillType_ExSpecial", 6},
    {"_SkillType_Ex", 4},      {"_SkillType_PhaseShift", 8},  {"_State_Guard", 1},
    {"_State_GuardCancel", 2}, {"_SpCommandFlag_2AB", 0},     {"_SpCommandFlag_BC", 1},
};

// An enumeration in the constant table, so that scripts compiled later fold
// "BCMDConst._SkillType_Normal", and the same table in the root.
void BindConstants(HSQUIRRELVM v) {
    sqbind::Enumeration constants(v);
    for (const CommandConstant& constant : kCommandConstants) constants.Const(constant.name, constant.value);
    sqbind::ConstTable(v).Enum("BCMDConst", constants);
    sqbind::RootTable(v).Bind("BCMDConst", constants);
}

// The frame's cancel-type byte ("ASCT"): bit 0 and bit 3 let kinds 4 and 8
// cancel.
uint32_t FrameCancelFlags(const Kdx6AsRecord& as) { return as.ct; }

}  // namespace

int32_t Chara_CancelLevel(const CHARA_DATA& object, int32_t which) {
    const int32_t level = FrameCancelLevel(object, which);
    if (!object.asStatusFlag.Runs()) return level;
    // Both levels share 16 bits, the low byte for which 0 and the high byte for any other. A value
    // of 0xFF02 replaces the first level with 2 and leaves the second at the frame's own.
    const uint16_t value = object.asStatusFlag.value;
    const int32_t kept = which == 0 ? (value & 0xFF) : (value >> 8);
    return kept != kCancelAsIs ? kept : level;
}

int32_t Chara_CheckCancel(CHARA_DATA& object, int32_t bits) {
    // Tested first, so an object free to act answers 255 even when no bits are asked or there is
    // no frame record.
    if (object.GetActiveSlotFlag() != 0) return kMayAct;
    if (!object.frameRecord || bits == 0) return 0;
    // Becomes 0 for no contact, 2 when bit 0x2 of hitStatus is set and 1 for other contact. With
    // hitStatus 1, level 1 passes and level 3 fails; with hitStatus 2 or 3 both pass. Level 2
    // needs no contact.
    const int32_t contact = object.hitStatus == 0 ? 0 : (object.hitStatus & 0x2) ? 2 : 1;
    auto levelPasses = [contact](int32_t level) {
        return (level == kLevelOnContact && contact != 0) || level == kLevelAlways ||
               (level == kLevelOnDamage && contact == 2);
    };
    if ((bits & kCancelFirstLevel) && levelPasses(Chara_CancelLevel(object, 0))) return 1;
    if ((bits & kCancelSecondLevel) && levelPasses(Chara_CancelLevel(object, 1))) return 1;
    // The two sources place the flags differently: kind 8 is bit 1 in asFlag but bit 3 in the
    // frame's byte. Either is enough, so a running asFlag can add a cancel but not take away one
    // the frame allows.
    const uint32_t asFlag = object.asFlag.Runs() ? uint32_t(object.asFlag.value) : 0;
    const uint32_t frameFlags = object.frameData ? FrameCancelFlags(*object.frameData) : 0;
    if ((bits & kCancelFlagA) && ((asFlag & 0x1) || (frameFlags & 0x1))) return 1;
    if ((bits & kCancelFlagB) && ((asFlag & 0x2) || (frameFlags & 0x8))) return 1;
    return 0;
}

void CommandCheckNatives_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    BindDebugTables(v);
    sqbind::Table table(v);
    table.Func("GetHP", GetHP).Func("GetHPRatio", GetHPRatio).Func("GetComboGauge", GetComboGauge);
    table.Func("GetComboGaugeEx", GetComboGaugeEx);
    ShareMoveTableNative(table, "CheckPosState");
    table.Func("IsMoveAble", IsMoveAble).Func("IsAddCommand", IsAddCommand);
    ShareMoveTableNative(table, "CheckPattern");
    ShareMoveTableNative(table, "GetFrameID");
    table.Func("CheckFireballLimit", CheckFireballLimit)
        .Func("CheckState", CheckState)
        .Func("CheckCancelFlag", CheckCancelFlag)
        .Func("GetCancelFlagData", GetCancelFlagData)
        .Func("CheckCancel", CheckCancel)
        .Func("CheckDash", CheckDash)
        .Func("CheckAirJump", CheckAirJump)
        .Func("ResetAirJump", ResetAirJump)
        .Func("SetAirJump", SetAirJump)
        .Func("CheckComboLimit", CheckComboLimit)
        .Func("GetComboLimitLevel", GetComboLimitLevel)
        .Func("CheckUserParam", CheckUserParam)
        .Func("CheckSeedCost", CheckSeedCost)
        .Func("CheckMoveName", CheckMoveName)
        .Func("SetSpUseBufferTmp", SetSpUseBufferTmp)
        .Func("GetSpUseBufferTmp", GetSpUseBufferTmp)
        .Func("GetSpCommandFlag", GetSpCommandFlag)
        .Func("IsDirectCommand", IsDirectCommand)
        .Func("GetCmdInfo", GetCmdInfo)
        .Func("GetCmdInfoEx", GetCmdInfoEx)
        .Func("GetSuccessButton", GetSuccessButton)
        .Func("GetSuccessButtonPos", GetSuccessButtonPos);
    BindCmdInfo(table);
    sqbind::RootTable(v).Bind("BCMDTbl", table);
    BindConstants(v);
}
