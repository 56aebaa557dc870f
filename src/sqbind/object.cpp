// Object handles and table handles.
#include "sqbind/object.h"

namespace sqbind {

namespace {

// Keeps script values alive from C++ by counting a reference in the VM for each handle, and writes
// table slots through the VM's stack. Constructors and assignments pair their sq_addref with the
// sq_release calls in Reset, so a handle with a VM owns its reference and one without owns none.
// The table setters run in a fixed order, BeginSlot, one pushed value, EndSlot, which leaves the
// stack as they found it.
HSQOBJECT NullObject() {
  HSQOBJECT o;
  sq_resetobject(&o);
  return o;
}

}  // namespace

Object::Object() : object_(NullObject()), text_(NullObject()) {}

Object::Object(HSQUIRRELVM v, SQInteger idx) : vm_(v), object_(NullObject()), text_(NullObject()) {
  sq_getstackobj(v, idx, &object_);
  sq_addref(v, &object_);
}

Object::Object(HSQUIRRELVM v, const HSQOBJECT& object) : vm_(v), object_(object), text_(NullObject()) {
  sq_addref(v, &object_);
}

// The cached text is not shared: the copy converts again when its own ToString needs it.
Object::Object(const Object& other) : vm_(other.vm_), object_(other.object_), text_(NullObject()) {
  if (vm_) sq_addref(vm_, &object_);
}

// Hands both references over without touching the counts; emptying `other` keeps its destructor
// from releasing them a second time.
Object::Object(Object&& other) noexcept : vm_(other.vm_), object_(other.object_), text_(other.text_) {
  other.vm_ = nullptr;
  other.object_ = NullObject();
  other.text_ = NullObject();
}

Object& Object::operator=(const Object& other) {
  if (this != &other) {
    // Take the new reference first: `other` may be held only by this handle.
    if (other.vm_) {
      HSQOBJECT o = other.object_;
      sq_addref(other.vm_, &o);
    }
    // Read before Reset, because releasing the old value can destroy whatever holds `other`.
    HSQUIRRELVM v = other.vm_;
    HSQOBJECT o = other.object_;
    Reset();
    vm_ = v;
    object_ = o;
  }
  return *this;
}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    Reset();
    vm_ = other.vm_;
    object_ = other.object_;
    text_ = other.text_;
    other.vm_ = nullptr;
    other.object_ = NullObject();
    other.text_ = NullObject();
  }
  return *this;
}

Object::~Object() { Reset(); }

void Object::Reset() {
  if (vm_) {
    // Both calls ignore a value that is not reference counted, so an integer or a null text_ needs
    // no test here.
    sq_release(vm_, &object_);
    sq_release(vm_, &text_);
  }
  vm_ = nullptr;
  object_ = NullObject();
  text_ = NullObject();
}

void Object::Push() const {
  if (vm_) sq_pushobject(vm_, object_);
}

Object Object::GetSlot(const char* name) const {
  if (!vm_) return Object();
  SQInteger top = sq_gettop(vm_);
  sq_pushobject(vm_, object_);
  sq_pushstring(vm_, name, -1);
  Object slot;
  // The new handle counts its own reference before sq_settop drops the stack's.
  if (SQ_SUCCEEDED(sq_get(vm_, -2))) slot = Object(vm_, -1);
  sq_settop(vm_, top);
  return slot;
}

SQInteger Object::ToInt() const {
  if (object_._type == OT_INTEGER) return object_._unVal.nInteger;
  if (object_._type == OT_FLOAT) return SQInteger(object_._unVal.fFloat);
  return 0;
}

SQFloat Object::ToFloat() const {
  if (object_._type == OT_FLOAT) return object_._unVal.fFloat;
  if (object_._type == OT_INTEGER) return SQFloat(object_._unVal.nInteger);
  return 0;
}

const SQChar* Object::ToString() const {
  if (!vm_) return nullptr;
  if (object_._type == OT_STRING) {
    const SQChar* s = nullptr;
    sq_pushobject(vm_, object_);
    sq_getstring(vm_, -1, &s);
    sq_pop(vm_, 1);
    return s;
  }
  // Converted once: later calls return the same text even if the object's contents have changed
  // since.
  if (text_._type != OT_STRING) {
    sq_pushobject(vm_, object_);
    sq_tostring(vm_, -1);
    sq_getstackobj(vm_, -1, &text_);
    sq_addref(vm_, &text_);
    // Removes the object and the string sq_tostring pushed above it.
    sq_pop(vm_, 2);
  }
  const SQChar* s = nullptr;
  sq_pushobject(vm_, text_);
  sq_getstring(vm_, -1, &s);
  sq_pop(vm_, 1);
  return s;
}

Table::Table(HSQUIRRELVM v) {
  sq_newtable(v);
  vm_ = v;
  sq_getstackobj(v, -1, &object_);
  sq_addref(v, &object_);
  sq_pop(v, 1);
}

namespace {

// Pushes the table and the key; the caller pushes the value and calls
// NewSlot.
void BeginSlot(const Object& table, const char* name) {
  table.Push();
  sq_pushstring(table.GetVM(), name, -1);
}

void EndSlot(HSQUIRRELVM v) {
  // The table is at -3, below key and value; sq_newslot takes those two off and the pop removes
  // the table.
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
}

}  // namespace

Table& Table::Bind(const char* name, const Object& object) {
  BeginSlot(*this, name);
  // Pushes the raw value instead of calling Push(), which adds nothing for an empty handle and
  // would leave the key without a value.
  sq_pushobject(vm_, object.GetObject());
  EndSlot(vm_);
  return *this;
}

Table& Table::SetValue(const char* name, SQInteger value) {
  BeginSlot(*this, name);
  sq_pushinteger(vm_, value);
  EndSlot(vm_);
  return *this;
}

Table& Table::SetValue(const char* name, SQFloat value) {
  BeginSlot(*this, name);
  sq_pushfloat(vm_, value);
  EndSlot(vm_);
  return *this;
}

Table& Table::SetValue(const char* name, const SQChar* value) {
  BeginSlot(*this, name);
  sq_pushstring(vm_, value, -1);
  EndSlot(vm_);
  return *this;
}

namespace {

Object Pushed(HSQUIRRELVM v) {
  Object o(v, -1);
  sq_pop(v, 1);
  return o;
}

}  // namespace

RootTable::RootTable(HSQUIRRELVM v) {
  sq_pushroottable(v);
  static_cast<Object&>(*this) = Pushed(v);
}

ConstTable::ConstTable(HSQUIRRELVM v) {
  sq_pushconsttable(v);
  static_cast<Object&>(*this) = Pushed(v);
}

}  // namespace sqbind
