// Handles on script objects that hold their own reference, and the table
// handles the game binds through: a new table, the root table, the constant
// table and enumerations.
#pragma once

#include <string>

#include "squirrel/squirrel.h"

namespace sqbind {

// A handle must die before the VM it refers to is closed.
class Object {
 public:
  // The empty handle: null, no VM.
  Object();
  // A new reference on the value at `idx` of the stack.
  Object(HSQUIRRELVM v, SQInteger idx);
  // A new reference on `object`.
  Object(HSQUIRRELVM v, const HSQOBJECT& object);
  Object(const Object& other);
  Object(Object&& other) noexcept;
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  virtual ~Object();

  HSQUIRRELVM GetVM() const { return vm_; }
  const HSQOBJECT& GetObject() const { return object_; }
  SQObjectType GetType() const { return object_._type; }
  bool IsNull() const { return object_._type == OT_NULL; }

  // Pushes the object on its VM's stack (null when the handle is empty).
  void Push() const;

  // The slot `name` of the held object (a delegated get, as a script's
  // `obj.name`); an empty handle when it does not exist. Leaves the stack as
  // it was.
  Object GetSlot(const char* name) const;

  // Integer value; a float is truncated toward zero, anything else gives 0.
  SQInteger ToInt() const;
  SQFloat ToFloat() const;
  // The object as a script's tostring() makes it; the text stays valid while
  // this handle lives (the converted string is kept in it when the object
  // is not a string itself). NULL for an empty handle.
  const SQChar* ToString() const;
  SQInteger IntOr(SQInteger fallback) const { return IsNull() ? fallback : ToInt(); }
  const SQChar* StringOrNull() const { return IsNull() ? nullptr : ToString(); }

 protected:
  void Reset();

  HSQUIRRELVM vm_ = nullptr;
  HSQOBJECT object_;

 private:
  mutable HSQOBJECT text_;  // the converted string of ToString, when one was made
};

class Table : public Object {
 public:
  // A new empty table.
  explicit Table(HSQUIRRELVM v);
  // A handle on an existing table (or on whatever `object` holds).
  explicit Table(const Object& object) : Object(object) {}

  // Sets slot `name` (a new slot, not static) to the handle's object.
  Table& Bind(const char* name, const Object& object);
  Table& SetValue(const char* name, SQInteger value);
  Table& SetValue(const char* name, SQFloat value);
  Table& SetValue(const char* name, const SQChar* value);

  // Binds native function `f` as slot `name`; see sqbind/function_binding.h.
  template <class F>
  Table& Func(const char* name, F f, SQInteger nparamscheck = 0, const SQChar* typemask = nullptr);

 protected:
  Table() = default;
};

class RootTable : public Table {
 public:
  explicit RootTable(HSQUIRRELVM v);
};

// A table of constants: bare names in scripts compiled after the constants
// were set are replaced by their values.
class Enumeration : public Table {
 public:
  explicit Enumeration(HSQUIRRELVM v) : Table(v) {}
  // Adds constant `name`: an integer, a float or a string.
  template <class V>
  Enumeration& Const(const char* name, V value) {
    SetValue(name, value);
    return *this;
  }

 protected:
  Enumeration() = default;
};

// The VM's constant table.
class ConstTable : public Enumeration {
 public:
  explicit ConstTable(HSQUIRRELVM v);
  template <class V>
  ConstTable& Const(const char* name, V value) {
    SetValue(name, value);
    return *this;
  }
  // Adds `e` as enumeration `name`: scripts then read `name.member`.
  ConstTable& Enum(const char* name, const Enumeration& e) { return static_cast<ConstTable&>(Bind(name, e)); }
};

}  // namespace sqbind
