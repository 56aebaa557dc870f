// Native classes bound to scripts. Each VM gets its own class object for T,
// kept in its registry under T's type tag, so a class never outlives the VM
// that made it and binding T again on the same VM reuses the first one.
//
// Script code creates instances with `Name()`, which owns a new T (deleted
// with the instance). Methods are type-checked: calling one on anything but
// an instance of the class raises an error. Variables bound with Var are
// properties: reading or writing a name the class does not bind raises
// "Member Variable not found".
#pragma once

#include <cstring>
#include <type_traits>

#include "sqbind/function_binding.h"
#include "sqbind/marshal.h"
#include "sqbind/object.h"

namespace sqbind {
namespace detail {

// What a property's userdata holds: its accessors and the member pointers
// they use (a data member, or a getter and a setter). `set` is NULL for a
// read-only property.
struct PropertyAccess {
  SQInteger (*get)(HSQUIRRELVM v, void* self, const PropertyAccess& access);
  SQInteger (*set)(HSQUIRRELVM v, void* self, const PropertyAccess& access);
  SQUserPointer tag;
  alignas(8) unsigned char member[16];
  alignas(8) unsigned char setter[16];
};

template <class P>
P LoadPointer(const unsigned char* bytes) {
  P p;
  std::memcpy(&p, bytes, sizeof p);
  return p;
}

template <class P>
void StorePointer(unsigned char* bytes, P p) {
  static_assert(sizeof p <= sizeof PropertyAccess::member);
  std::memcpy(bytes, &p, sizeof p);
}

// Pushes the class bound under `tag` on this VM, making it with
// `constructor`, `clone` and the property metamethods when it does not
// exist yet; `created` tells which. Leaves the class on the stack.
void PushClass(HSQUIRRELVM v, SQUserPointer tag, SQFUNCTION constructor, SQFUNCTION clone, bool& created);

// Adds a property to the class bound under `tag` (its class must exist).
void AddProperty(HSQUIRRELVM v, SQUserPointer tag, const char* name, const PropertyAccess& access);

// Gives the instance at slot 1 `object` and `hook`, or deletes `object`
// with `hook` and raises an error when that fails.
SQInteger AttachObject(HSQUIRRELVM v, void* object, SQRELEASEHOOK hook);

template <class T>
SQInteger Construct(HSQUIRRELVM v) {
  return AttachObject(v, new T(), DeleteObject<T>);
}

// `_cloned(original)`: the copy gets its own copy of the native object.
template <class T>
SQInteger Clone(HSQUIRRELVM v) {
  T* original = InstanceObject<T>(v, 2);
  if (!original) return sq_throwerror(v, "cannot clone this instance");
  return AttachObject(v, new T(*original), DeleteObject<T>);
}

template <class T, class M>
SQInteger GetVar(HSQUIRRELVM v, void* self, const PropertyAccess& access) {
  Push(v, static_cast<T*>(self)->*LoadPointer<M T::*>(access.member));
  return 1;
}

template <class T, class M>
SQInteger SetVar(HSQUIRRELVM v, void* self, const PropertyAccess& access) {
  SQInteger top = sq_gettop(v);
  ArgValue<M> value(v, 3, true);
  static_cast<T*>(self)->*LoadPointer<M T::*>(access.member) = value.Get();
  sq_settop(v, top);
  return 0;
}

template <class T, class R>
SQInteger GetProp(HSQUIRRELVM v, void* self, const PropertyAccess& access) {
  Push(v, (static_cast<T*>(self)->*LoadPointer<R (T::*)() const>(access.member))());
  return 1;
}

template <class T, class A>
SQInteger SetProp(HSQUIRRELVM v, void* self, const PropertyAccess& access) {
  SQInteger top = sq_gettop(v);
  ArgValue<A> value(v, 3, true);
  (static_cast<T*>(self)->*LoadPointer<void (T::*)(A)>(access.setter))(value.Get());
  sq_settop(v, top);
  return 0;
}

}  // namespace detail

template <class T>
class Class : public Object {
 public:
  explicit Class(HSQUIRRELVM v) {
    bool created = false;
    SQFUNCTION constructor = nullptr;
    SQFUNCTION clone = nullptr;
    if constexpr (std::is_default_constructible_v<T>) constructor = detail::Construct<T>;
    if constexpr (std::is_copy_constructible_v<T>) clone = detail::Clone<T>;
    detail::PushClass(v, ClassTag<T>(), constructor, clone, created);
    static_cast<Object&>(*this) = Object(v, -1);
    sq_pop(v, 1);
  }

  // Binds method `m` (or a static function) as `name`.
  template <class F>
  Class& Func(const char* name, F f, SQInteger nparamscheck = 0, const SQChar* typemask = nullptr) {
    Push();
    detail::NewSlotFunc(vm_, name, f, nparamscheck, typemask, !std::is_member_function_pointer_v<F>);
    sq_pop(vm_, 1);
    return *this;
  }

  // Binds data member `member` as property `name`.
  template <class M>
  Class& Var(const char* name, M T::*member) {
    static_assert(!std::is_same_v<std::remove_cv_t<M>, const char*> && !std::is_same_v<std::remove_cv_t<M>, char*>,
                  "a string member would point into script memory; use std::string");
    detail::PropertyAccess access{detail::GetVar<T, M>, detail::SetVar<T, M>, ClassTag<T>(), {}, {}};
    detail::StorePointer(access.member, member);
    detail::AddProperty(vm_, ClassTag<T>(), name, access);
    return *this;
  }

  // Binds property `name` read through `getter` and, when given, written
  // through `setter`; without a setter, writing it raises an error.
  template <class R, class A = R>
  Class& Prop(const char* name, R (T::*getter)() const, void (T::*setter)(A) = nullptr) {
    detail::PropertyAccess access{detail::GetProp<T, R>, setter ? detail::SetProp<T, A> : nullptr, ClassTag<T>(),
                                  {}, {}};
    detail::StorePointer(access.member, getter);
    if (setter) detail::StorePointer(access.setter, setter);
    detail::AddProperty(vm_, ClassTag<T>(), name, access);
    return *this;
  }
};

}  // namespace sqbind
