// The parts of class binding that do not depend on the bound type: the
// per-VM class record in the registry and the property metamethods.
#include "sqbind/class_binding.h"

namespace sqbind::detail {

namespace {

// Registry record of a bound class: [class, properties table].
constexpr SQInteger kRecordClass = 0;
constexpr SQInteger kRecordProperties = 1;

// Pushes field `field` of the record of `tag`; false (nothing pushed) when
// the class is not bound on this VM.
bool PushRecordField(HSQUIRRELVM v, SQUserPointer tag, SQInteger field) {
  SQInteger top = sq_gettop(v);
  sq_pushregistrytable(v);
  sq_pushuserpointer(v, tag);
  if (SQ_FAILED(sq_rawget(v, -2))) {
    sq_settop(v, top);
    return false;
  }
  sq_pushinteger(v, field);
  sq_rawget(v, -2);
  sq_remove(v, -2);
  sq_remove(v, -2);
  return true;
}

// The property named by slot 2: its access record, from the table that is
// the metamethod's free variable. NULL when the class does not bind it.
const PropertyAccess* FindProperty(HSQUIRRELVM v) {
  SQInteger top = sq_gettop(v);
  sq_push(v, 2);
  if (SQ_FAILED(sq_rawget(v, top))) {
    sq_settop(v, top);
    return nullptr;
  }
  SQUserPointer data = nullptr;
  sq_getuserdata(v, -1, &data, nullptr);
  sq_settop(v, top);
  return static_cast<const PropertyAccess*>(data);
}

SQInteger MemberNotFound(HSQUIRRELVM v) { return sq_throwerror(v, "Member Variable not found"); }

// The native object of slot 1, checked against the property's class.
void* Self(HSQUIRRELVM v, const PropertyAccess& access) {
  SQUserPointer self = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, 1, &self, access.tag))) return nullptr;
  return self;
}

SQInteger PropertyGet(HSQUIRRELVM v) {
  const PropertyAccess* access = FindProperty(v);
  if (!access) return MemberNotFound(v);
  void* self = Self(v, *access);
  if (!self) return MethodOnWrongObject(v);
  return access->get(v, self, *access);
}

SQInteger PropertySet(HSQUIRRELVM v) {
  const PropertyAccess* access = FindProperty(v);
  if (!access) return MemberNotFound(v);
  void* self = Self(v, *access);
  if (!self) return MethodOnWrongObject(v);
  if (!access->set) return sq_throwerror(v, "the property is read-only");
  return access->set(v, self, *access);
}

}  // namespace

SQInteger MethodOnWrongObject(HSQUIRRELVM v) {
  return sq_throwerror(v, "the method was called on an object of another class");
}

bool PushInstance(HSQUIRRELVM v, SQUserPointer tag, void* object, SQRELEASEHOOK hook) {
  if (!PushRecordField(v, tag, kRecordClass)) return false;
  if (SQ_FAILED(sq_createinstance(v, -1))) {
    sq_pop(v, 1);
    return false;
  }
  sq_remove(v, -2);
  sq_setinstanceup(v, -1, object);
  if (hook) sq_setreleasehook(v, -1, hook);
  return true;
}

SQInteger AttachObject(HSQUIRRELVM v, void* object, SQRELEASEHOOK hook) {
  if (SQ_FAILED(sq_setinstanceup(v, 1, object))) {
    hook(object, 0);
    return sq_throwerror(v, "cannot create the native object");
  }
  sq_setreleasehook(v, 1, hook);
  return 0;
}

void PushClass(HSQUIRRELVM v, SQUserPointer tag, SQFUNCTION constructor, SQFUNCTION clone, bool& created) {
  created = false;
  if (PushRecordField(v, tag, kRecordClass)) return;
  created = true;
  sq_newclass(v, SQFalse);
  sq_settypetag(v, -1, tag);
  if (constructor) {
    sq_pushstring(v, "constructor", -1);
    sq_newclosure(v, constructor, 0);
    sq_newslot(v, -3, SQFalse);
  }
  if (clone) {
    sq_pushstring(v, "_cloned", -1);
    sq_newclosure(v, clone, 0);
    sq_newslot(v, -3, SQFalse);
  }
  // _get and _set share one properties table as their free variable.
  sq_newtable(v);
  for (const char* name : {"_get", "_set"}) {
    sq_pushstring(v, name, -1);
    sq_push(v, -2);
    sq_newclosure(v, name[1] == 'g' ? PropertyGet : PropertySet, 1);
    sq_newslot(v, -4, SQFalse);
  }
  // stack: class properties
  sq_pushregistrytable(v);
  sq_pushuserpointer(v, tag);
  sq_newarray(v, 0);
  sq_push(v, -5);
  sq_arrayappend(v, -2);
  sq_push(v, -4);
  sq_arrayappend(v, -2);
  sq_rawset(v, -3);
  sq_pop(v, 2);
}

void AddProperty(HSQUIRRELVM v, SQUserPointer tag, const char* name, const PropertyAccess& access) {
  if (!PushRecordField(v, tag, kRecordProperties)) return;
  sq_pushstring(v, name, -1);
  void* data = sq_newuserdata(v, sizeof access);
  *static_cast<PropertyAccess*>(data) = access;
  sq_rawset(v, -3);
  sq_pop(v, 1);
}

}  // namespace sqbind::detail
