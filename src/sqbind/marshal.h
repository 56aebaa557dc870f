// Moving C++ values onto and off the script stack.
//
// Arguments: integers (a float is truncated toward zero), floats (an integer
// is converted), strings (any value is first converted as tostring() does),
// object handles (a reference of their own) and pointers to bound classes
// (the instance's native object when the value is an instance of that
// class or of one derived from it, else null). A missing argument reads as
// null / 0 (an empty string for text, so no native gets a null pointer).
//
// Results: integers (bools too, as 0/1), floats, strings, object handles,
// a pointer to a bound class (an instance that refers to the native object
// without owning it) and a bound class by value (a new instance owning a
// heap copy; null when the instance cannot be made).
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "sqbind/object.h"
#include "squirrel/squirrel.h"

namespace sqbind {

// The type tag of bound class T: one per type and the same in every VM. The
// class objects themselves are made per VM and kept in its registry.
template <class T>
SQUserPointer ClassTag() {
  static const char anchor = 0;
  return const_cast<char*>(&anchor);
}

namespace detail {

// Pushes a new instance of the class bound under `tag` on this VM, with
// `object` as its native object and `hook` run when it dies. False, with
// nothing pushed, when the class is not bound on this VM.
bool PushInstance(HSQUIRRELVM v, SQUserPointer tag, void* object, SQRELEASEHOOK hook);

template <class T>
SQInteger DeleteObject(SQUserPointer p, SQInteger) {
  delete static_cast<T*>(p);
  return 1;
}

template <class T>
inline constexpr bool kIsHandle = std::is_base_of_v<Object, T>;

template <class T>
inline constexpr bool kIsString = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T>
inline constexpr bool kIsBoundClass = std::is_class_v<T> && !kIsHandle<T> && !kIsString<T>;

// The native object of the instance at `idx` if it is of class T.
template <class T>
T* InstanceObject(HSQUIRRELVM v, SQInteger idx) {
  SQUserPointer p = nullptr;
  if (sq_gettype(v, idx) != OT_INSTANCE || SQ_FAILED(sq_getinstanceup(v, idx, &p, ClassTag<T>()))) return nullptr;
  return static_cast<T*>(p);
}

}  // namespace detail

template <class T>
void Push(HSQUIRRELVM v, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    sq_pushinteger(v, value ? 1 : 0);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    sq_pushinteger(v, SQInteger(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    sq_pushfloat(v, SQFloat(value));
  } else if constexpr (detail::kIsString<T>) {
    sq_pushstring(v, value.data(), SQInteger(value.size()));
  } else if constexpr (detail::kIsHandle<T>) {
    if (value.GetVM()) {
      sq_pushobject(v, value.GetObject());
    } else {
      sq_pushnull(v);
    }
  } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    sq_pushstring(v, value, -1);
  } else if constexpr (std::is_pointer_v<T>) {
    using C = std::remove_cv_t<std::remove_pointer_t<T>>;
    if (!value || !detail::PushInstance(v, ClassTag<C>(), const_cast<C*>(value), nullptr)) sq_pushnull(v);
  } else {
    static_assert(detail::kIsBoundClass<T>, "no script form for this type");
    T* copy = new T(value);
    if (!detail::PushInstance(v, ClassTag<T>(), copy, detail::DeleteObject<T>)) {
      delete copy;
      sq_pushnull(v);
    }
  }
}

// One argument read from the stack. It may push a converted string, which
// must stay on the stack until the value is no longer used.
template <class A>
class ArgValue {
  using T = std::remove_cvref_t<A>;
  static_assert(!detail::kIsHandle<T> || std::is_same_v<T, Object>, "take script values as sqbind::Object");

 public:
  ArgValue(HSQUIRRELVM v, SQInteger idx, bool present) {
    if (!present) {
      if constexpr (std::is_same_v<T, const char*>) value_ = "";
      return;
    }
    if constexpr (std::is_same_v<T, bool>) {
      SQBool b = SQFalse;
      sq_tobool(v, idx, &b);
      value_ = b != SQFalse;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      SQInteger i = 0;
      sq_getinteger(v, idx, &i);
      value_ = T(i);
    } else if constexpr (std::is_floating_point_v<T>) {
      SQFloat f = 0;
      sq_getfloat(v, idx, &f);
      value_ = T(f);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, std::string>) {
      value_ = Text(v, idx);
    } else if constexpr (detail::kIsHandle<T>) {
      value_ = Object(v, idx);
    } else {
      static_assert(std::is_pointer_v<T>, "bound classes are taken as pointers");
      value_ = detail::InstanceObject<std::remove_cv_t<std::remove_pointer_t<T>>>(v, idx);
    }
  }

  A Get() { return static_cast<A>(value_); }

 private:
  static const SQChar* Text(HSQUIRRELVM v, SQInteger idx) {
    const SQChar* s = nullptr;
    if (sq_gettype(v, idx) != OT_STRING) {
      sq_tostring(v, idx);
      idx = -1;
    }
    return SQ_SUCCEEDED(sq_getstring(v, idx, &s)) && s ? s : "";
  }

  T value_{};
};

}  // namespace sqbind
