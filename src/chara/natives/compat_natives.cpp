/*
 * Answers questions about the mode being played, changes life and correction values, and keeps a
 * numbered set of natives that only answer a constant. The working natives take a table of named
 * slots or no argument, and those that need the current object reach it through the MoveNative
 * helpers. The constant ones come from three arrays: an entry's position across all three forms
 * its script name, so one running number passes through the whole registration.
 */
#include "chara/natives/compat_natives.h"

#include <algorithm>
#include <array>
#include <string>

#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/timed_slots.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/life_level.h"
#include "chara/state/replay_state.h"
#include "script/chara_status_data.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kReverseRecoveryDefault = 60;

const MoveTableServices& CompatMoveTable() { return MoveTable_Services(); }

int32_t ReverseCorrect_Set(sqbind::Object table) {
    MoveNative_Write([&table](CHARA_DATA& o) {
        PLAYER_DATA* owner = o.GetOwnerPlayer();
        if (!owner) return;
        ReverseCorrect_Add(*owner, Sqrat_GetIntSlot(table, "hosei", 0),
                           Sqrat_GetIntSlot(table, "recovery", kReverseRecoveryDefault));
    });
    return 0;
}

// Life and recoverable life stay within 0 and the life maximum, and the
// recoverable life never below the life.
int32_t HP_Add(sqbind::Object table) {
    if (Hook_Ask(CompatMoveTable().battleFrozen, 0)) return 0;
    return MoveNative_Read([&table](CHARA_DATA& o) {
        // The field hpMax holds the recoverable life; the maximum comes from GetLifeMax. With hp
        // 900, hpMax 950, a maximum of 1000 and an hp slot of 80, hp becomes 980 and hpMax is
        // raised to 980 with it. The sums are 64 bits wide so that large script values reach the
        // clamp without overflow.
        const int64_t lifeMax = o.GetLifeMax();
        const int64_t hp = std::clamp<int64_t>(int64_t(o.hp) + Sqrat_GetIntSlot(table, "hp", 0), 0, lifeMax);
        const int64_t source = std::clamp<int64_t>(int64_t(o.hpMax) + Sqrat_GetIntSlot(table, "hpsource", 0), 0, lifeMax);
        o.hp = int32_t(hp);
        o.hpMax = int32_t(std::max(source, hp));
        if (const CharaStatusData* status = o.GetStatusRecord())
            o.hpRecover = Hook_Ask(CompatMoveTable().lifeRegenDelay, o.hpRecover, *status);
        return 1;
    });
}

int32_t HP_SourceDamMode(sqbind::Object table) {
    MoveNative_Write([&table](CHARA_DATA& o) {
        const uint8_t flag = uint8_t(Sqrat_GetShortSlot(table, "flag", 0));
        TimedSlot_Set(o.hpSourceDamMode, uint8_t(Sqrat_GetIntSlot(table, "value", 0)), flag,
                      Sqrat_GetIntSlot(table, "time", 0));
    });
    return 1;
}

int32_t IsSingleMode() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    // Skill training counts whatever its sub-mode, single play only in the four sub-modes listed
    // below.
    if (mode.playKind == kPlayKindSkillTraining) return 1;
    if (mode.playKind != kPlayKindSingle) return 0;
    return mode.subMode == kSubModeNormal || mode.subMode == kSubModeScoreAttack ||
                   mode.subMode == kSubModeTimeAttack || mode.subMode == kSubModeSurvival
               ? 1
               : 0;
}

// True in an online battle where no side is controlled locally, which a negative side number
// tells.
bool Watching() {
    return Hook_Ask(CompatMoveTable().onlineBattle, 0) && Hook_Ask(CompatMoveTable().localControllerSide, -1) < 0;
}

int32_t IsNotPlayMode() {
    return Hook_Ask(CompatMoveTable().demoBattle, 0) || g_BtlReplayState.playback || Watching() ? 1 : 0;
}

// Offline the answer is 0 and for a watcher 1, whatever the current object; only for an online
// player does it depend on the object's side.
int32_t IsNotEnemySide() {
    if (!Hook_Ask(CompatMoveTable().onlineBattle, 0)) return 0;
    if (Watching()) return 1;
    return MoveNative_Read([](CHARA_DATA& o) { return o.side == Hook_Ask(CompatMoveTable().localPlayerSide, 0) ? 1 : 0; });
}

// The fixed answers of the kept natives.
enum FixedAnswer : int32_t {
    kAnswerZero,
    kAnswerOne,
    kAnswerMinusOne,
    kAnswerNothing,
};

template <FixedAnswer Answer>
SQInteger Fixed(HSQUIRRELVM v) {
    // Returning 0 tells Squirrel that there is no result, so the script's call gives null; the
    // others push one integer and return 1.
    if constexpr (Answer == kAnswerNothing) return 0;
    sq_pushinteger(v, Answer == kAnswerOne ? 1 : Answer == kAnswerMinusOne ? -1 : 0);
    return 1;
}

// The answer is a template argument, so a value read from the arrays at run time has to be mapped
// to its instantiation.
SQFUNCTION FixedNative(FixedAnswer answer) {
    switch (answer) {
    case kAnswerOne:
        return Fixed<kAnswerOne>;
    case kAnswerMinusOne:
        return Fixed<kAnswerMinusOne>;
    case kAnswerNothing:
        return Fixed<kAnswerNothing>;
    default:
        return Fixed<kAnswerZero>;
    }
}

// The kept natives in their three runs around the natives with behaviour;
// their script names are this battle's own ("Compat_" and a number).
constexpr FixedAnswer kFirstRun[37] = {
    kAnswerZero, kAnswerZero,     kAnswerZero,     kAnswerOne,  kAnswerZero,    kAnswerZero,    kAnswerZero,
    kAnswerZero, kAnswerNothing,  kAnswerNothing,  kAnswerZero, kAnswerZero,    kAnswerZero,    kAnswerMinusOne,
    kAnswerZero, kAnswerMinusOne, kAnswerZero,     kAnswerZero, kAnswerNothing, kAnswerNothing, kAnswerZero,
    kAnswerZero, kAnswerZero,     kAnswerZero,     kAnswerZero, kAnswerZero,    kAnswerNothing, kAnswerZero,
    kAnswerZero, kAnswerZero,     kAnswerNothing,  kAnswerZero, kAnswerZero,    kAnswerZero,    kAnswerZero,
    kAnswerZero, kAnswerZero,
};
// Numbering goes on from the first run: these are Compat_37 to Compat_55, and the third run is
// Compat_56 to Compat_62. Inserting or removing an entry renames all constant natives after it,
// and scripts calling them by number would reach the wrong one.
constexpr FixedAnswer kSecondRun[19] = {
    kAnswerOne,  kAnswerOne,     kAnswerOne,  kAnswerZero, kAnswerZero, kAnswerZero, kAnswerNothing,
    kAnswerZero, kAnswerNothing, kAnswerZero, kAnswerZero, kAnswerZero, kAnswerZero, kAnswerZero,
    kAnswerZero, kAnswerZero,    kAnswerZero, kAnswerZero, kAnswerZero,
};
constexpr FixedAnswer kThirdRun[7] = {
    kAnswerZero, kAnswerZero, kAnswerNothing, kAnswerZero, kAnswerZero, kAnswerNothing, kAnswerNothing,
};

void BindFixedRun(HSQUIRRELVM v, const FixedAnswer* answers, size_t count, int32_t& number) {
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "Compat_" + std::to_string(number++);
        MoveNative_BindRawMethod(v, name.c_str(), FixedNative(answers[i]));
    }
}

}  // namespace

void CompatNatives_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    int32_t number = 0;
    // The raw binder works on the object on top of the stack, so the table is pushed before each
    // run and popped after it.
    table.Push();
    BindFixedRun(v, kFirstRun, std::size(kFirstRun), number);
    sq_pop(v, 1);
    table.Func("ReverseCorrect_Set", ReverseCorrect_Set);
    table.Push();
    BindFixedRun(v, kSecondRun, std::size(kSecondRun), number);
    sq_pop(v, 1);
    table.Func("HP_Add", HP_Add).Func("HP_SourceDamMode", HP_SourceDamMode);
    table.Push();
    BindFixedRun(v, kThirdRun, std::size(kThirdRun), number);
    sq_pop(v, 1);
    table.Func("IsSingleMode", IsSingleMode).Func("IsNotPlayMode", IsNotPlayMode).Func("IsNotEnemySide", IsNotEnemySide);
    sqbind::RootTable root(v);
    root.Bind("tCompat", table);
    root.Bind("BMvConst", sqbind::ConstTable(v));
}
