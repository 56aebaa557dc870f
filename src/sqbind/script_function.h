// Calling script functions from C++: a handle on a closure and the
// environment (`this`) it is called with. Calls always raise errors, so a
// failing call reports through the VM's error handler and print function.
#pragma once

#include <type_traits>

#include "sqbind/marshal.h"
#include "sqbind/object.h"

namespace sqbind {

class Function {
 public:
  Function() = default;
  // The function in slot `name` of `env` (a delegated get), called with
  // `env` as `this`; null when there is no such slot.
  Function(const Object& env, const char* name) : env_(env), closure_(env.GetSlot(name)) {}
  Function(const Object& env, const Object& closure) : env_(env), closure_(closure) {}

  bool IsNull() const { return closure_.IsNull(); }

  // Calls the function; false when it failed or there is none.
  template <class... A>
  bool Execute(const A&... args) const {
    HSQUIRRELVM v = closure_.GetVM();
    if (!v) return false;
    SQInteger top = sq_gettop(v);
    bool ok = Call(v, SQFalse, args...);
    sq_settop(v, top);
    return ok;
  }

  // Calls the function and stores what it returned in `result`.
  template <class R, class... A>
  bool Evaluate(R& result, const A&... args) const {
    static_assert(!std::is_pointer_v<R>, "the result would outlive its script value");
    HSQUIRRELVM v = closure_.GetVM();
    if (!v) return false;
    SQInteger top = sq_gettop(v);
    bool ok = Call(v, SQTrue, args...);
    if (ok) result = ArgValue<R>(v, -1, true).Get();
    sq_settop(v, top);
    return ok;
  }

 private:
  template <class... A>
  bool Call(HSQUIRRELVM v, SQBool retval, const A&... args) const {
    closure_.Push();
    env_.Push();
    (Push(v, args), ...);
    return SQ_SUCCEEDED(sq_call(v, SQInteger(sizeof...(A)) + 1, retval, SQTrue));
  }

  Object env_;
  Object closure_;
};

}  // namespace sqbind
