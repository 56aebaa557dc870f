// The C API of classes, instances and userdata: creating them, the user
// pointer and user-data block of an instance, type tags, release hooks,
// attributes and the class chain.
#include "squirrel/sq_vm.h"
#include "squirrel/squirrel.h"

namespace {

// Passes the error text to sq_stackgettyped, so on a null result the callers below just return
// SQ_ERROR.
SQClass* ClassAt(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr* o = sq_stackgettyped(v, idx, OT_CLASS, "the object is not a class");
  return o ? _class(*o) : nullptr;
}

SQInstance* InstanceAt(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr* o = sq_stackgettyped(v, idx, OT_INSTANCE, "the object is not a class instance");
  return o ? _instance(*o) : nullptr;
}

}  // namespace

// With hasbase the base sits on top of the stack and the new class takes its place, so the height
// is unchanged; without it the stack grows by one. A base that is not a class is left where it
// was.
SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase) {
  SQClass* base = nullptr;
  if (hasbase) {
    SQObjectPtr& b = v->GetUp(-1);
    if (type(b) != OT_CLASS) return sq_throwerror(v, "invalid base type");
    base = _class(b);
  }
  // Created before the Pop: base is a raw pointer that holds no reference, so the stack slot has
  // to keep the base alive until Create is done with it.
  SQObjectPtr c(SQClass::Create(_ss(v), base));
  if (hasbase) v->Pop();
  v->Push(c);
  return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx) {
  SQClass* c = ClassAt(v, idx);
  if (!c) return SQ_ERROR;
  v->Push(SQObjectPtr(v->CreateClassInstance(c)));
  return SQ_OK;
}

// A locked class refuses any size, and that check comes before the one for a negative value. Zero
// is accepted.
SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize) {
  SQClass* c = ClassAt(v, idx);
  if (!c) return SQ_ERROR;
  if (c->_locked) return sq_throwerror(v, "the class is locked");
  if (udsize < 0) return sq_throwerror(v, "negative size");
  c->_udsize = udsize;
  return SQ_OK;
}

// A null typetag skips the check altogether. On failure *p is not written, so the caller must not
// read it.
SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag) {
  SQInstance* inst = InstanceAt(v, idx);
  if (!inst) return SQ_ERROR;
  // The pointer is handed out only when the tag matches, so a caller that
  // ignores the result never works on an object of another class.
  if (typetag) {
    // The tag may belong to the instance's class or to an ancestor. If B derives from A and only A
    // carries tag T, an instance of B asked for T fails on B, moves to A and matches there.
    const SQClass* c = inst->_class;
    while (c && c->_typetag != typetag) c = c->_base;
    if (!c) return sq_throwerror(v, "invalid type tag");
  }
  *p = inst->_userpointer;
  return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p) {
  SQInstance* inst = InstanceAt(v, idx);
  if (!inst) return SQ_ERROR;
  inst->_userpointer = p;
  return SQ_OK;
}

// Works on an object handle without a VM, so failure sets no error text and leaves *typetag
// unwritten. For an instance it reports the tag of its own class and does not search the bases,
// unlike sq_getinstanceup.
SQRESULT sq_getobjtypetag(HSQOBJECT* o, SQUserPointer* typetag) {
  switch (type(*o)) {
    case OT_INSTANCE: *typetag = _instance(*o)->_class->_typetag; return SQ_OK;
    case OT_CLASS: *typetag = _class(*o)->_typetag; return SQ_OK;
    case OT_USERDATA: *typetag = _userdata(*o)->_typetag; return SQ_OK;
    default: return SQ_ERROR;
  }
}

// Instances are refused because they have no tag of their own: theirs is read through _class, so
// tagging a class changes what its existing instances report too.
SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag) {
  SQObjectPtr& o = sq_stackget(v, idx);
  switch (type(o)) {
    case OT_USERDATA: _userdata(o)->_typetag = typetag; return SQ_OK;
    case OT_CLASS: _class(o)->_typetag = typetag; return SQ_OK;
    default: return sq_throwerror(v, "invalid object type");
  }
}

// Adds the error text that sq_getobjtypetag cannot set.
SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag) {
  if (SQ_FAILED(sq_getobjtypetag(&sq_stackget(v, idx), typetag))) return sq_throwerror(v, "invalid object type");
  return SQ_OK;
}

// Replaces the previous hook. With no result to report through, other types are ignored silently.
void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook) {
  SQObjectPtr& o = sq_stackget(v, idx);
  switch (type(o)) {
    case OT_USERDATA: _userdata(o)->_hook = hook; break;
    case OT_INSTANCE: _instance(o)->_hook = hook; break;
    case OT_CLASS: _class(o)->_hook = hook; break;
    default: break;
  }
}

// The returned address points into the userdata's own payload, and the reference that outlives
// this call is the one on the stack. Store the object somewhere before popping it if the pointer
// is to stay valid.
SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size) {
  SQUserData* ud = SQUserData::Create(_ss(v), (SQInteger)size);
  v->Push(SQObjectPtr(ud));
  return ud->_payload.data();
}

// typetag may be null when the caller doesn't want it; p is written unconditionally on success.
SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_USERDATA) return sq_throwerror(v, "the object is not a userdata");
  *p = _userdata(o)->_payload.data();
  if (typetag) *typetag = _userdata(o)->_typetag;
  return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx) {
  SQInstance* inst = InstanceAt(v, idx);
  if (!inst) return SQ_ERROR;
  v->Push(SQObjectPtr(inst->_class));
  return SQ_OK;
}

// A class without a base pushes null and still succeeds, so success leaves exactly one new value.
SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx) {
  SQClass* c = ClassAt(v, idx);
  if (!c) return SQ_ERROR;
  if (c->_base) v->Push(SQObjectPtr(c->_base));
  else v->Push(SQObjectPtr());
  return SQ_OK;
}

// Expects the instance on top and the class just below it, and leaves both on the stack.
SQBool sq_instanceof(HSQUIRRELVM v) {
  SQObjectPtr& inst = v->GetUp(-1);
  SQObjectPtr& cls = v->GetUp(-2);
  // Wrong types answer false with the error set; an error code here would
  // read as true.
  if (type(inst) != OT_INSTANCE || type(cls) != OT_CLASS) {
    sq_throwerror(v, "invalid param type");
    return SQFalse;
  }
  return _instance(inst)->InstanceOf(_class(cls)) ? SQTrue : SQFalse;
}

// Takes the member's key from the top and puts its attributes in that place. On failure the key
// stays, so the caller has to clean it up.
SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx) {
  SQClass* c = ClassAt(v, idx);
  if (!c) return SQ_ERROR;
  SQObjectPtr attrs;
  if (!c->GetAttributes(v->GetUp(-1), attrs)) return sq_throwerror(v, "wrong index");
  v->Pop();
  v->Push(attrs);
  return SQ_OK;
}

// Expects the key with the new attributes above it. Success replaces both with the old attributes,
// one value fewer than before; failure leaves both in place.
SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx) {
  SQClass* c = ClassAt(v, idx);
  if (!c) return SQ_ERROR;
  SQObjectPtr old;
  if (!c->SetAttributes(v->GetUp(-2), v->GetUp(-1), &old)) return sq_throwerror(v, "wrong index");
  v->Pop(2);
  v->Push(old);
  return SQ_OK;
}
