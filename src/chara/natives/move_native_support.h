// Helpers the move-table natives share: the current object, the current
// object unless it is frozen by another object's stop time, and the common
// fields of a timed status slot in a script table.
#pragma once
#include <cstdint>

#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include <utility>

#include "sqbind/function_binding.h"
#include "sqbind/object.h"
#include "squirrel/squirrel.h"

// The current object when it is not frozen by another object's stop time
// (Chara_IsFrozen), else none.
CHARA_DATA* BtlScript_CurrentUnfrozen();

// Runs `get` on the current object; `none` without one.
template <typename Get>
int32_t MoveNative_Read(Get&& get, int32_t none = 0) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? get(*object) : none;
}

template <typename Set>
void MoveNative_Write(Set&& set) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) set(*object);
}

// The common slot fields of a script table: `val`, `time` and `flag`.
struct TimedSlotArgs {
    int32_t value = 0;
    int32_t time = 0;
    uint8_t flag = 0;
};

// `val` and `flag` read as 16-bit values, `time` as an integer.
TimedSlotArgs TimedSlotArgs_Read(const sqbind::Object& table);

// Adds `method` as the slot `name` of the class or table at the top of the
// VM's stack: for natives that read their arguments themselves.
void MoveNative_BindRawMethod(HSQUIRRELVM v, const char* name, SQFUNCTION method);

// A native method written as a free function over its instance, `F(T&,
// args...)`, for classes bound elsewhere: MoveNative_SelfMethod<F>::Call
// reads the instance and the arguments as a bound method does.
template <auto F>
struct MoveNative_SelfMethod;

template <class T, class R, class... A, R (*F)(T&, A...)>
struct MoveNative_SelfMethod<F> {
    static SQInteger Call(HSQUIRRELVM v) {
        T* self = sqbind::detail::InstanceObject<T>(v, 1);
        if (!self) return sqbind::detail::MethodOnWrongObject(v);
        const SQInteger nargs = sq_gettop(v) - 1;
        return sqbind::detail::CallWithArgs<R, A...>(
            v, nargs, [self](auto&&... args) -> R { return F(*self, std::forward<decltype(args)>(args)...); },
            std::index_sequence_for<A...>{});
    }
};
