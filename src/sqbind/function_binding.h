// Native functions and methods bound with their C++ signature. The function
// pointer is kept in a userdata that is the native closure's one free
// variable; a thunk generated for the signature reads the arguments, calls
// it and pushes the result. C++ exceptions become script errors.
#pragma once

#include <cstring>
#include <exception>
#include <tuple>
#include <utility>

#include "sqbind/marshal.h"
#include "sqbind/object.h"

namespace sqbind {
namespace detail {

// The callable stored in the closure's userdata, which sits above the
// arguments at the top of the stack.
template <class F>
F StoredCallable(HSQUIRRELVM v) {
  SQUserPointer data = nullptr;
  sq_getuserdata(v, sq_gettop(v), &data, nullptr);
  F f;
  std::memcpy(&f, data, sizeof f);
  return f;
}

// Reads the arguments A... from slot 2 on (slot 1 is `this`), calls `call`
// with them and pushes what it returns. `nargs` is the number of script
// arguments given (without `this`); the missing ones read as null / 0.
template <class R, class... A, class Call, size_t... I>
SQInteger CallWithArgs(HSQUIRRELVM v, SQInteger nargs, Call&& call, std::index_sequence<I...>) {
  SQInteger top = sq_gettop(v);
  try {
    std::tuple<ArgValue<A>...> args{ArgValue<A>(v, SQInteger(2 + I), SQInteger(I) < nargs)...};
    if constexpr (std::is_void_v<R>) {
      call(std::get<I>(args).Get()...);
      sq_settop(v, top);
      return 0;
    } else {
      R result = call(std::get<I>(args).Get()...);
      sq_settop(v, top);
      Push(v, result);
      return 1;
    }
  } catch (const std::exception& e) {
    sq_settop(v, top);
    return sq_throwerror(v, e.what());
  } catch (...) {
    sq_settop(v, top);
    return sq_throwerror(v, "native function failed");
  }
}

template <class R, class... A>
SQInteger FunctionThunk(HSQUIRRELVM v) {
  auto f = StoredCallable<R (*)(A...)>(v);
  SQInteger nargs = sq_gettop(v) - 2;  // minus `this` and the free variable
  return CallWithArgs<R, A...>(v, nargs, f, std::index_sequence_for<A...>{});
}

SQInteger MethodOnWrongObject(HSQUIRRELVM v);

template <class T, class M, class R, class... A>
SQInteger MethodThunk(HSQUIRRELVM v) {
  T* self = InstanceObject<T>(v, 1);
  if (!self) return MethodOnWrongObject(v);
  auto m = StoredCallable<M>(v);
  SQInteger nargs = sq_gettop(v) - 2;
  return CallWithArgs<R, A...>(
      v, nargs, [self, m](auto&&... args) -> R { return (self->*m)(std::forward<decltype(args)>(args)...); },
      std::index_sequence_for<A...>{});
}

// Pushes a native closure over `thunk` whose free variable holds `f`.
template <class F>
void PushBound(HSQUIRRELVM v, SQFUNCTION thunk, const F& f, const char* name) {
  void* data = sq_newuserdata(v, sizeof f);
  std::memcpy(data, &f, sizeof f);
  sq_newclosure(v, thunk, 1);
  sq_setnativeclosurename(v, -1, name);
}

template <class R, class... A>
SQFUNCTION ThunkFor(R (*)(A...)) {
  return FunctionThunk<R, A...>;
}

template <class T, class R, class... A>
SQFUNCTION ThunkFor(R (T::*)(A...)) {
  return MethodThunk<T, R (T::*)(A...), R, A...>;
}

template <class T, class R, class... A>
SQFUNCTION ThunkFor(R (T::*)(A...) const) {
  return MethodThunk<T, R (T::*)(A...) const, R, A...>;
}

// Adds the native `f` as slot `name` of the object at -1 (a table or
// class), with an optional parameter check (see sq_setparamscheck).
template <class F>
void NewSlotFunc(HSQUIRRELVM v, const char* name, F f, SQInteger nparamscheck, const SQChar* typemask, bool is_static) {
  sq_pushstring(v, name, -1);
  PushBound(v, ThunkFor(f), f, name);
  if (nparamscheck != 0 || typemask) sq_setparamscheck(v, nparamscheck, typemask);
  sq_newslot(v, -3, is_static ? SQTrue : SQFalse);
}

}  // namespace detail

template <class F>
Table& Table::Func(const char* name, F f, SQInteger nparamscheck, const SQChar* typemask) {
  Push();
  detail::NewSlotFunc(vm_, name, f, nparamscheck, typemask, false);
  sq_pop(vm_, 1);
  return *this;
}

}  // namespace sqbind
