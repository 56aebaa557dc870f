// Stopgap definitions of the calls declared in sqstd_pending_api.h, with the
// behaviour of Squirrel 2.2. They are weak, so the engine's own definitions
// replace them as soon as it has them.
#include "squirrel/sqstd_pending_api.h"

#include "squirrel/sq_vm.h"

// Implements class, instance, userdata and local-variable calls of the C API directly on the VM's
// stack and object fields. Arguments are found through At, by position from the frame's base or
// from the top. Classes carry a type tag and instances a native pointer; sq_getinstanceup checks
// the first before handing out the second. sq_getlocal instead walks the call stack to name and
// push one variable.
#define SQSTD_PENDING __attribute__((weak))

namespace {

// Positive positions count from 1, so with a stack base of 20, position 3 is slot 22. Negative
// ones count from the top.
SQObjectPtr& At(HSQUIRRELVM v, SQInteger idx) { return idx >= 0 ? v->GetAt(v->_stackbase + idx - 1) : v->GetUp(idx); }

}  // namespace

SQSTD_PENDING SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase) {
  SQClass* base = nullptr;
  if (hasbase) {
    SQObjectPtr& b = At(v, -1);
    if (type(b) != OT_CLASS) return sq_throwerror(v, "invalid base type");
    base = _class(b);
  }
  SQObjectPtr c(SQClass::Create(_ss(v), base));
  // The base is popped only after the class exists, because until then the stack slot may be what
  // keeps it alive. The new class takes its place.
  if (hasbase) v->Pop();
  v->Push(c);
  return SQ_OK;
}

SQSTD_PENDING SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr& c = At(v, idx);
  if (type(c) != OT_CLASS) return sq_throwerror(v, "class expected");
  v->Push(SQObjectPtr(v->CreateClassInstance(_class(c))));
  return SQ_OK;
}

SQSTD_PENDING SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag) {
  SQObjectPtr& o = At(v, idx);
  switch (type(o)) {
    case OT_USERDATA: _userdata(o)->_typetag = typetag; return SQ_OK;
    case OT_CLASS: _class(o)->_typetag = typetag; return SQ_OK;
    default: return sq_throwerror(v, "invalid object type");
  }
}

SQSTD_PENDING SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag) {
  SQObjectPtr& o = At(v, idx);
  if (type(o) != OT_INSTANCE) return sq_throwerror(v, "the object is not a class instance");
  SQInstance* inst = _instance(o);
  // A null tag skips the check. Otherwise the search climbs from the instance's class to its
  // bases, so an instance of a script class derived from blob still passes as a blob.
  if (typetag) {
    SQClass* c = inst->_class;
    while (c && c->_typetag != typetag) c = c->_base;
    if (!c) return sq_throwerror(v, "invalid type tag");
  }
  *p = inst->_userpointer;
  return SQ_OK;
}

SQSTD_PENDING SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p) {
  SQObjectPtr& o = At(v, idx);
  if (type(o) != OT_INSTANCE) return sq_throwerror(v, "the object is not a class instance");
  _instance(o)->_userpointer = p;
  return SQ_OK;
}

SQSTD_PENDING void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook) {
  SQObjectPtr& o = At(v, idx);
  switch (type(o)) {
    case OT_USERDATA: _userdata(o)->_hook = hook; break;
    case OT_INSTANCE: _instance(o)->_hook = hook; break;
    case OT_CLASS: _class(o)->_hook = hook; break;
    default: break;
  }
}

SQSTD_PENDING SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size) {
  SQUserData* ud = SQUserData::Create(_ss(v), SQInteger(size));
  v->Push(SQObjectPtr(ud));
  // The memory belongs to the userdata just pushed, so the pointer is good only while something
  // still refers to that object.
  return ud->_payload.data();
}

SQSTD_PENDING SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag) {
  SQObjectPtr& o = At(v, idx);
  if (type(o) != OT_USERDATA) return sq_throwerror(v, "the object is not a userdata");
  *p = _userdata(o)->_payload.data();
  if (typetag) *typetag = _userdata(o)->_typetag;
  return SQ_OK;
}

SQSTD_PENDING const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx) {
  SQInteger depth = v->CallDepth();
  if (SQInteger(level) >= depth) return nullptr;
  SQInteger stackbase = v->_stackbase;
  // Each frame stores the base of the one that called it. With depth 3 and level 1, one step reads
  // entry 2 and yields the base for entry 1.
  for (SQUnsignedInteger i = 0; i < level; ++i)
    stackbase = v->_callsstack[size_t(depth - 1 - SQInteger(i))]._prevstkbase;
  const SQCallInfo& ci = v->_callsstack[size_t(depth - 1 - SQInteger(level))];
  if (type(ci._closure) != OT_CLOSURE) return nullptr;
  SQClosure* c = _closure(ci._closure);
  SQFunctionProto* func = c->Proto();
  // Captured outer values take the first indexes and live locals follow: with two outer values,
  // index 3 becomes 1 below, the second live local.
  if (idx < c->_outervalues.size()) {
    v->Push(c->_outervalues[idx]);
    return _stringval(func->_outervalues[idx]._name);
  }
  idx -= SQUnsignedInteger(c->_outervalues.size());
  // Gives the instruction before the one _ip points at. If _ip is at offset 8, op is 7, so a local
  // covering 3 to 7 is still listed and one starting at 8 is not.
  SQInteger op = SQInteger(ci._ip - func->_instructions.data()) - 1;
  for (const SQLocalVarInfo& info : func->_localvarinfos) {
    if (info._start_op <= op && info._end_op >= op) {
      if (idx == 0) {
        v->Push(v->GetAt(stackbase + info._pos));
        return _stringval(info._name);
      }
      --idx;
    }
  }
  return nullptr;
}
