// The C API: VM lifetime, the stack, object creation and access, calls,
// errors and raw handles, on top of the VM's own stack.
#include <cstring>

#include "squirrel/sq_compiler.h"
#include "squirrel/sq_vm.h"
#include "squirrel/squirrel.h"

namespace {

// Lets native code drive the VM through its stack: values are found by index, counted from 1 at
// the frame's base or from -1 at the top, and results are pushed there. Failures come back as
// SQ_ERROR, in many cases with a message that sq_throwerror stores in the VM. Threads made by
// sq_newthread use the same shared state as the VM from sq_open, so the registry, constants, print
// function and handle counts are common to them, until sq_close tears it all down. Values kept
// outside the stack need sq_addref, balanced by sq_release.
struct BufferState {
  const SQChar* buf;
  SQInteger ptr;
  SQInteger size;
};

// Feeds the compiler one character per call and 0 once the buffer is used up. The cast makes bytes
// above 127 negative: 0xE9 comes back as -23.
SQInteger BufferLexFeed(SQUserPointer file) {
  BufferState* buf = static_cast<BufferState*>(file);
  if (buf->size != buf->ptr) return (SQInteger)(signed char)buf->buf[buf->ptr++];
  return 0;
}

}  // namespace

// Turns a type mask string into one bit set per parameter. A letter adds its bit to `mask`, and
// the set is stored unless the very next character is `|`. So `xs|o` gives two entries, instance,
// then string or null. No space may stand before a `|`: `s |i` gives two entries, while `s| i`
// gives one.
bool sq_compiletypemask(std::vector<SQInteger>& res, const SQChar* typemask) {
  SQInteger mask = 0;
  for (SQInteger i = 0;; i++) {
    SQChar c = typemask[i];
    if (c == ' ') continue;
    if (c == 0 || c == '|') {
      if (c == 0) {
        // Still non-zero only after a trailing `|`, as in `s|`, where the lookahead held the set
        // back.
        if (mask != 0) res.push_back(mask);
        return true;
      }
      continue;
    }
    switch (c) {
      case 'o': mask |= _RT_NULL; break;
      case 'i': mask |= _RT_INTEGER; break;
      case 'f': mask |= _RT_FLOAT; break;
      case 'n': mask |= (_RT_FLOAT | _RT_INTEGER); break;
      case 's': mask |= _RT_STRING; break;
      case 't': mask |= _RT_TABLE; break;
      case 'a': mask |= _RT_ARRAY; break;
      case 'u': mask |= _RT_USERDATA; break;
      case 'c': mask |= (_RT_CLOSURE | _RT_NATIVECLOSURE); break;
      case 'b': mask |= _RT_BOOL; break;
      case 'g': mask |= _RT_GENERATOR; break;
      case 'p': mask |= _RT_USERPOINTER; break;
      case 'v': mask |= _RT_THREAD; break;
      case 'x': mask |= _RT_INSTANCE; break;
      case 'y': mask |= _RT_CLASS; break;
      case 'r': mask |= _RT_WEAKREF; break;
      case '.':
        // -1 has every bit set, so this entry matches whatever type bit it is tested against. It
        // is stored at once, without the lookahead for `|`.
        mask = -1;
        res.push_back(mask);
        mask = 0;
        continue;
      // Entries already stored stay in `res`, so a caller must drop it on false, as
      // sq_setparamscheck does with its local vector.
      default: return false;
    }
    if (typemask[i + 1] != '|') {
      res.push_back(mask);
      mask = 0;
    }
  }
}

HSQUIRRELVM sq_open(SQInteger) {
  SQSharedState* ss = new SQSharedState;
  ss->Init();
  SQVM* v = new SQVM(ss);
  // This reference owns the VM, as the caller gets only a raw pointer. It is set before Init so
  // that sq_close can free both the VM and the shared state if Init fails.
  ss->_root_vm = SQObjectPtr(v);
  if (!v->Init(nullptr)) {
    sq_close(v);
    return nullptr;
  }
  sq_base_register(v);
  return v;
}

HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger) {
  SQSharedState* ss = _ss(friendvm);
  SQVM* v = new SQVM(ss);
  // Frees the thread if Init fails. On success the reference pushed on friendvm's stack takes
  // over, so the caller must leave the thread there or hold another reference for as long as it
  // uses the returned pointer.
  SQObjectPtr keep(v);
  if (!v->Init(friendvm)) return nullptr;
  friendvm->Push(keep);
  // Squirrel 2.2 re-registers the base library in the shared root table
  // whenever a thread is made; scripts that replace `print` see it reset.
  sq_base_register(v);
  return v;
}

// Ends the VM and its threads, whichever of them is passed in, and frees the shared state last. No
// handle or thread pointer may be used afterwards.
void sq_close(HSQUIRRELVM v) {
  SQSharedState* ss = _ss(v);
  std::vector<SQCollectable*> all;
  for (SQCollectable* c = ss->_gc_chain; c; c = c->_next) {
    // The extra count keeps each object allocated while others are finalized, even when they refer
    // to each other in cycles. The separate list is needed because objects freed later can no
    // longer be reached safely through the chain's own links.
    c->_uiRef++;
    all.push_back(c);
  }
  // Finalizing the objects comes before the shared roots are cleared and before the temporary
  // counts are dropped, so no object in the list is freed while another still has to be finalized.
  for (SQCollectable* c : all) c->Finalize();
  ss->_metamethodsmap.Null();
  ss->_metamethodnames.clear();
  ss->_consts.Null();
  ss->_registry.Null();
  ss->_refs_table.Null();
  ss->_constructoridx.Null();
  ss->_table_default_delegate.Null();
  ss->_array_default_delegate.Null();
  ss->_string_default_delegate.Null();
  ss->_number_default_delegate.Null();
  ss->_generator_default_delegate.Null();
  ss->_closure_default_delegate.Null();
  ss->_thread_default_delegate.Null();
  ss->_class_default_delegate.Null();
  ss->_instance_default_delegate.Null();
  ss->_weakref_default_delegate.Null();
  ss->_root_vm.Null();
  for (SQCollectable* c : all) {
    // Undoes the count added by hand above; an object that reaches zero has no other owner left
    // and is freed here.
    if (--c->_uiRef == 0) sq_releaseobject(c);
  }
  delete ss;
}

void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->_foreignptr = p; }
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) { return v->_foreignptr; }
// Stored in the shared state, so it takes effect for all threads, while the foreign pointer is
// stored on the given thread only.
void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc) { _ss(v)->_printfunc = printfunc; }
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) { return _ss(v)->_printfunc; }

// Takes a closure, a native closure or null from the top of the stack. Anything else is left there
// and the old handler stays, with no error reported.
void sq_seterrorhandler(HSQUIRRELVM v) {
  SQObjectPtr& o = v->GetUp(-1);
  if (type(o) == OT_CLOSURE || type(o) == OT_NATIVECLOSURE || type(o) == OT_NULL) {
    v->_errorhandler = o;
    v->Pop();
  }
}

void sq_setdebughook(HSQUIRRELVM v) {
  SQObjectPtr& o = v->GetUp(-1);
  if (type(o) == OT_CLOSURE || type(o) == OT_NATIVECLOSURE || type(o) == OT_NULL) {
    v->_debughook = o;
    v->Pop();
  }
}

// Sets how many instructions a run may use. A budget of zero or less is stored as 0, which also
// stops sq_call from refilling the counter.
void sq_setinstructionlimit(HSQUIRRELVM v, SQInteger budget) {
  v->_opsbudget = budget > 0 ? budget : 0;
  v->_opsleft = v->_opsbudget;
}

SQRESULT sq_suspendvm(HSQUIRRELVM v) {
  if (v->_suspended) return sq_throwerror(v, "cannot suspend an already suspended vm");
  if (v->_nnativecalls != 2) return sq_throwerror(v, "cannot suspend through native calls/metamethods");
  // Nothing is suspended yet: the calling native function has to return this flag to the VM.
  return SQ_SUSPEND_FLAG;
}

// Continues a suspended thread. With `resumedret` the value on top of its stack is taken off and
// handed to WakeUp as the result the suspended call gives. That value is gone even if WakeUp
// fails.
SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror) {
  if (!v->_suspended) return sq_throwerror(v, "cannot resume a vm that is not running any code");
  SQObjectPtr wakeupval, ret;
  if (resumedret) {
    wakeupval = v->GetUp(-1);
    v->Pop();
  }
  if (!v->WakeUp(wakeupval, ret, raiseerror != 0, throwerror != 0)) return SQ_ERROR;
  // True when the thread ran to its end and did not suspend again. Its leftovers are then cleared
  // down to the bottom slot, before the result is pushed so that the result survives.
  if (!v->_suspended && v->_callsstack.empty()) {
    while (v->_top > 1) v->Pop();
  }
  if (retval) v->Push(ret);
  return SQ_OK;
}

SQInteger sq_getvmstate(HSQUIRRELVM v) {
  // Tested first, because a suspended thread can still have call frames and would otherwise count
  // as running.
  if (v->_suspended) return SQ_VMSTATE_SUSPENDED;
  return v->_callsstack.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
}

// The root table belongs to the thread; the registry and the constant table below come from the
// shared state.
void sq_pushroottable(HSQUIRRELVM v) { v->Push(v->_roottable); }
void sq_pushregistrytable(HSQUIRRELVM v) { v->Push(_ss(v)->_registry); }
void sq_pushconsttable(HSQUIRRELVM v) { v->Push(_ss(v)->_consts); }

SQRESULT sq_setroottable(HSQUIRRELVM v) {
  // A copy, not a reference, so the value outlives the Pop. A value of the wrong type stays on the
  // stack.
  SQObjectPtr o = v->GetUp(-1);
  if (type(o) == OT_TABLE || type(o) == OT_NULL) {
    v->_roottable = o;
    v->Pop();
    return SQ_OK;
  }
  return sq_throwerror(v, "ivalid type");
}

SQRESULT sq_setconsttable(HSQUIRRELVM v) {
  SQObjectPtr o = v->GetUp(-1);
  if (type(o) == OT_TABLE) {
    _ss(v)->_consts = o;
    v->Pop();
    return SQ_OK;
  }
  return sq_throwerror(v, "ivalid type, expected table");
}

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename,
                    SQBool raiseerror) {
  SQObjectPtr o;
  // Only a successful compile pushes something, namely the compiled function.
  if (!sq_compilesource(v, read, p, sourcename, o, raiseerror != 0)) return SQ_ERROR;
  v->Push(o);
  return SQ_OK;
}

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename,
                          SQBool raiseerror) {
  // A local is enough because the source is read completely before sq_compile returns. The size
  // marks the end, so the text needs no terminator.
  BufferState buf{s, 0, size};
  return sq_compile(v, BufferLexFeed, &buf, sourcename, raiseerror);
}

void sq_enabledebuginfo(HSQUIRRELVM v, SQBool enable) { _ss(v)->_debuginfo = enable != 0; }
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable) { _ss(v)->_notifyallexceptions = enable != 0; }
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) { _ss(v)->_compilererrorhandler = f; }

void sq_push(HSQUIRRELVM v, SQInteger idx) {
  // Copied first, as the push may grow the stack and move the slot a reference would point to.
  SQObjectPtr o = sq_stackget(v, idx);
  v->Push(o);
}
void sq_pop(HSQUIRRELVM v, SQInteger n) { v->Pop(n); }
void sq_poptop(HSQUIRRELVM v) { v->Pop(); }

void sq_remove(HSQUIRRELVM v, SQInteger idx) {
  // With base 10 and top 14, index 2 gives slot 11 and index -1 gives slot 13. Removing slot 11
  // moves 12 and 13 down by one, and the Pop clears the spare slot 13.
  SQInteger abs = idx >= 0 ? v->_stackbase + idx - 1 : v->_top + idx;
  for (SQInteger n = abs; n < v->_top - 1; n++) v->_stack[n] = std::move(v->_stack[n + 1]);
  v->Pop();
}

SQInteger sq_gettop(HSQUIRRELVM v) { return v->_top - v->_stackbase; }

void sq_settop(HSQUIRRELVM v, SQInteger newtop) {
  SQInteger top = sq_gettop(v);
  if (top > newtop) sq_pop(v, top - newtop);
  else
    while (top++ < newtop) sq_pushnull(v);
}

void sq_reservestack(HSQUIRRELVM v, SQInteger nsize) {
  try {
    v->GrowStack(v->_top + nsize);
  } catch (const SQException&) {
  }
}

// Compares the value at -2 with the one at -1 and leaves both in place. A comparison that throws
// also gives 0, so 0 alone does not prove the values equal.
SQInteger sq_cmp(HSQUIRRELVM v) {
  try {
    return v->ObjCmp(v->GetUp(-2), v->GetUp(-1));
  } catch (const SQException&) {
    return 0;
  }
}

// Copies the value; despite the name it also stays on the stack of `src`.
void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx) { dest->Push(sq_stackget(src, idx)); }

void sq_newtable(HSQUIRRELVM v) { v->Push(SQObjectPtr(SQTable::Create(_ss(v), 0))); }
void sq_newarray(HSQUIRRELVM v, SQInteger size) { v->Push(SQObjectPtr(SQArray::Create(_ss(v), size))); }

// Takes the free variables off the stack from the top down, so they are stored in reverse: after
// pushing a and then b, the closure holds b, a.
void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars) {
  SQNativeClosure* nc = SQNativeClosure::Create(_ss(v), func);
  SQObjectPtr keep(nc);
  for (SQUnsignedInteger i = 0; i < nfreevars; i++) {
    nc->_outervalues.push_back(v->Top());
    v->Pop();
  }
  v->Push(keep);
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask) {
  SQObjectPtr& o = v->GetUp(-1);
  if (type(o) != OT_NATIVECLOSURE) return sq_throwerror(v, "native closure expected");
  SQNativeClosure* nc = _nativeclosure(o);
  nc->_nparamscheck = nparamscheck;
  if (typemask) {
    std::vector<SQInteger> res;
    if (!sq_compiletypemask(res, typemask)) return sq_throwerror(v, "invalid typemask");
    nc->_typecheck = res;
  } else {
    nc->_typecheck.clear();
  }
  // The count then follows from the mask, one parameter per entry: `xs|o` sets it to 2, with slot
  // 1, `this`, included.
  if (nparamscheck == SQ_MATCHTYPEMASKSTRING) nc->_nparamscheck = (SQInteger)nc->_typecheck.size();
  return SQ_OK;
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar* name) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_NATIVECLOSURE) return sq_throwerror(v, "the object is not a nativeclosure");
  // This is the name sq_stackinfos reports for a native frame.
  _nativeclosure(o)->_name = _ss(v)->Str(name);
  return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar* s, SQInteger len) {
  // A null pointer becomes a script null instead of a string, which lets callers pass optional
  // text straight through.
  if (s) v->Push(SQObjectPtr(SQString::Create(_ss(v), s, len)));
  else v->Push(SQObjectPtr());
}
void sq_pushfloat(HSQUIRRELVM v, SQFloat f) { v->Push(SQObjectPtr(f)); }
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) { v->Push(SQObjectPtr(n)); }
void sq_pushbool(HSQUIRRELVM v, SQBool b) { v->Push(SQObjectPtr(b != 0)); }
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p) { v->Push(SQObjectPtr::UserPointer(p)); }
void sq_pushnull(HSQUIRRELVM v) { v->Push(SQObjectPtr()); }

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) { return type(sq_stackget(v, idx)); }

SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr& o = sq_stackget(v, idx);
  switch (type(o)) {
    case OT_STRING: return _string(o)->_len;
    case OT_TABLE: return _table(o)->CountUsed();
    case OT_ARRAY: return _array(o)->Size();
    case OT_USERDATA: return (SQInteger)_userdata(o)->_payload.size();
    // The error code comes back in place of a size, so callers must check for a negative result.
    default: return sq_throwerror(v, "type not supported");
  }
}

// Pushes exactly one string whether or not the conversion works. Object::ToString and ArgValue
// count on that when they read or pop index -1 without checking.
void sq_tostring(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr o = sq_stackget(v, idx), res;
  try {
    v->ToString(o, res);
  } catch (const SQException&) {
    res = _ss(v)->Str("");
  }
  v->Push(res);
}

// Applies script truth to a value of any type, while sq_getbool accepts only real bools.
void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool* b) { *b = sq_isfalse(sq_stackget(v, idx)) ? SQFalse : SQTrue; }

// On a wrong type `c` keeps its old value and no error message is stored. The returned pointer
// belongs to the string object, so it is good only while something still refers to that object.
SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar** c) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_STRING) return SQ_ERROR;
  *c = _stringval(o);
  return SQ_OK;
}

// Floats are accepted too, and 3.7 reads as 3. Other types leave `i` unchanged, so a caller can
// preset a default, as ArgValue does with 0.
SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger* i) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (!sq_isnumeric(o)) return SQ_ERROR;
  *i = tointeger(o);
  return SQ_OK;
}

SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat* f) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (!sq_isnumeric(o)) return SQ_ERROR;
  *f = tofloat(o);
  return SQ_OK;
}

SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool* b) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_BOOL) return SQ_ERROR;
  *b = _integer(o) ? SQTrue : SQFalse;
  return SQ_OK;
}

SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_THREAD) return sq_throwerror(v, "wrong type");
  *thread = _thread(o);
  return SQ_OK;
}

SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_USERPOINTER) return sq_throwerror(v, "wrong type");
  *p = _userpointer(o);
  return SQ_OK;
}

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams, SQUnsignedInteger* nfreevars) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) == OT_CLOSURE) {
    SQClosure* c = _closure(o);
    *nparams = (SQUnsignedInteger)c->Proto()->_nparameters;
    *nfreevars = (SQUnsignedInteger)c->_outervalues.size();
    return SQ_OK;
  }
  return sq_throwerror(v, "the object is not a closure");
}

// Adds the key at -2 with the value at -1 to the table or class at `idx`. Once NewSlot has been
// tried, both are popped whether it worked or threw. The two early returns, for another type of
// target and for a null key, leave them on the stack.
SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) {
  SQObjectPtr self = sq_stackget(v, idx);
  if (type(self) != OT_TABLE && type(self) != OT_CLASS) return SQ_OK;
  SQObjectPtr key = v->GetUp(-2), val = v->GetUp(-1);
  if (type(key) == OT_NULL) return sq_throwerror(v, "null is not a valid key");
  try {
    v->NewSlot(self, key, val, bstatic != 0);
  } catch (const SQException&) {
    v->Pop(2);
    return SQ_ERROR;
  }
  v->Pop(2);
  return SQ_OK;
}

SQRESULT sq_createslot(HSQUIRRELVM v, SQInteger idx) { return sq_newslot(v, idx, SQFalse); }

// Replaces the key on top of the stack with the value found. On failure the key is still popped
// and nothing is pushed, so the stack height differs between the two results and callers have to
// check or restore the top.
SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr self = sq_stackget(v, idx), res;
  bool ok;
  try {
    ok = v->Get(self, v->GetUp(-1), res, false, false);
  } catch (const SQException&) {
    ok = false;
  }
  v->Pop();
  if (!ok) return sq_throwerror(v, "the index doesn't exist");
  v->Push(res);
  return SQ_OK;
}

// Pops key and value only on success. After a failure both are still on the stack, unlike with
// sq_get, and the caller has to remove them.
SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr self = sq_stackget(v, idx);
  bool ok;
  try {
    ok = v->Set(self, v->GetUp(-2), v->GetUp(-1), false);
  } catch (const SQException&) {
    return SQ_ERROR;
  }
  if (!ok) return sq_throwerror(v, "the index doesn't exist");
  v->Pop(2);
  return SQ_OK;
}

// Reads the container directly, without the VM's Get and so without delegates or metamethods. The
// key is popped on every path.
SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr self = sq_stackget(v, idx), res;
  SQObjectPtr key = v->GetUp(-1);
  bool ok = false;
  switch (type(self)) {
    case OT_TABLE: ok = _table(self)->Get(key, res); break;
    case OT_CLASS: ok = _class(self)->Get(key, res); break;
    case OT_INSTANCE: ok = _instance(self)->Get(key, res); break;
    // The numeric test must come first, since tointeger is meant for numbers only. A float index
    // is cut to an integer, so 1.5 reads element 1.
    case OT_ARRAY: ok = sq_isnumeric(key) && _array(self)->Get(tointeger(key), res); break;
    default: v->Pop(); return sq_throwerror(v, "rawget works only on array/table/instance and class");
  }
  v->Pop();
  if (!ok) return sq_throwerror(v, "the index doesn't exist");
  v->Push(res);
  return SQ_OK;
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr self = sq_stackget(v, idx);
  SQObjectPtr key = v->GetUp(-2), val = v->GetUp(-1);
  if (type(key) == OT_NULL) {
    v->Pop(2);
    return sq_throwerror(v, "null key");
  }
  bool ok = true;
  switch (type(self)) {
    // A table gets the slot whether or not it existed, so this case cannot fail and `ok` stays
    // true.
    case OT_TABLE: _table(self)->NewSlot(key, val); break;
    case OT_CLASS: ok = _class(self)->NewSlot(_ss(v), key, val, false); break;
    case OT_INSTANCE: ok = _instance(self)->Set(key, val); break;
    case OT_ARRAY: ok = sq_isnumeric(key) && _array(self)->Set(tointeger(key), val); break;
    default: v->Pop(2); return sq_throwerror(v, "rawset works only on array/table/class and instance");
  }
  v->Pop(2);
  return ok ? SQ_OK : sq_throwerror(v, "the index doesn't exist");
}

// Expects the callee below its `params` arguments, the first of which is `this`. With params 2 the
// callee is at -3 and the arguments start at _top - 2. Only the arguments are popped, so the
// callee stays, with the result above it when `retval` is set.
SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror) {
  SQObjectPtr res;
  // Refilled only for an outermost call. A native function that calls back into a script keeps
  // using what is left, so nesting cannot extend the budget.
  if (v->_opsbudget && v->_nnativecalls == 0) v->_opsleft = v->_opsbudget;
  SQObjectPtr callee = v->GetUp(-(params + 1));
  if (v->Call(callee, params, v->_top - params, res, raiseerror != 0)) {
    // A suspended call still needs its part of the stack, so the arguments stay until the thread
    // is woken.
    if (!v->_suspended) v->Pop(params);
    if (retval) v->Push(res);
    return SQ_OK;
  }
  v->Pop(params);
  return SQ_ERROR;
}

// The generator stays on the stack so that it can be resumed again; a requested result is pushed
// above it.
SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror) {
  SQObjectPtr o = v->GetUp(-1), res;
  if (type(o) != OT_GENERATOR) return sq_throwerror(v, "only generators can be resumed");
  if (!v->ResumeGenerator(_generator(o), res, raiseerror != 0)) return SQ_ERROR;
  if (retval) v->Push(res);
  return SQ_OK;
}

// Raises no C++ exception: it records the message, marks it as not yet handled and returns
// SQ_ERROR, so a native function can end with `return sq_throwerror(...)`.
SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar* err) {
  v->_lasterror = _ss(v)->Str(err);
  v->_errorhandled = false;
  return SQ_ERROR;
}

void sq_getlasterror(HSQUIRRELVM v) { v->Push(v->_lasterror); }
void sq_reseterror(HSQUIRRELVM v) { v->_lasterror.Null(); }

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos* si) {
  SQInteger cssize = v->CallDepth();
  if (level < 0 || level >= cssize) return SQ_ERROR;
  // Level 0 is the innermost call: with three frames, level 0 reads entry 2 and level 2 reads
  // entry 0.
  const SQCallInfo& ci = v->_callsstack[(size_t)(cssize - level - 1)];
  switch (type(ci._closure)) {
    case OT_CLOSURE: {
      SQFunctionProto* func = _closure(ci._closure)->Proto();
      si->funcname = func->NameOf();
      si->source = type(func->_sourcename) == OT_STRING ? _stringval(func->_sourcename) : "unknown";
      si->line = func->GetLine(ci._ip);
      break;
    }
    case OT_NATIVECLOSURE: {
      SQNativeClosure* nc = _nativeclosure(ci._closure);
      si->funcname = type(nc->_name) == OT_STRING ? _stringval(nc->_name) : "unknown";
      si->source = "NATIVE";
      si->line = -1;
      break;
    }
    default: return SQ_ERROR;
  }
  return SQ_OK;
}

// Makes a null that sq_addref and sq_release both ignore, so a reset handle can be released
// without harm.
void sq_resetobject(HSQOBJECT* po) {
  po->_type = OT_NULL;
  po->_unVal.raw = 0;
}

// Copies type and value without counting a reference. Call sq_addref before the value leaves the
// stack, or the handle may point to a freed object.
SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po) {
  SQObjectPtr& o = sq_stackget(v, idx);
  po->_type = o._type;
  po->_unVal = o._unVal;
  return SQ_OK;
}

void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) { v->Push(SQObjectPtr(obj)); }

// Counts handle references in a table keyed by the object itself. The key keeps the object alive
// and the slot's value says how many sq_release calls are due: the first call stores 1, the second
// 2. Values that are not reference counted need no entry.
void sq_addref(HSQUIRRELVM v, HSQOBJECT* po) {
  if (!ISREFCOUNTED(type(*po))) return;
  SQTable* refs = _table(_ss(v)->_refs_table);
  SQObjectPtr key(*po), count;
  SQInteger n = refs->Get(key, count) ? _integer(count) : 0;
  refs->NewSlot(key, SQObjectPtr(n + 1));
}

SQBool sq_release(HSQUIRRELVM v, HSQOBJECT* po) {
  if (!ISREFCOUNTED(type(*po))) return SQTrue;
  SQTable* refs = _table(_ss(v)->_refs_table);
  // This local reference keeps the object alive until the function returns, so it cannot be
  // destroyed in the middle of the Remove below.
  SQObjectPtr key(*po), count;
  if (!refs->Get(key, count)) return SQFalse;
  SQInteger n = _integer(count) - 1;
  // At count 2 a release stores 1 and returns SQFalse; at count 1 it removes the entry and returns
  // SQTrue. Script references may still keep the object alive after that.
  if (n <= 0) {
    refs->Remove(key);
    return SQTrue;
  }
  refs->Set(key, SQObjectPtr(n));
  return SQFalse;
}

// Counts only references taken with sq_addref, not those held by scripts or the stack.
SQUnsignedInteger sq_getrefcount(HSQUIRRELVM v, HSQOBJECT* po) {
  SQObjectPtr count;
  if (!ISREFCOUNTED(type(*po)) || !_table(_ss(v)->_refs_table)->Get(*po, count)) return 0;
  return (SQUnsignedInteger)_integer(count);
}

// These four read a raw handle without a VM, so no conversion to text takes place: a value of the
// wrong type gives null, 0 or SQFalse. For sq_objtobool even the integer 1 is of the wrong type.
const SQChar* sq_objtostring(HSQOBJECT* o) { return sq_isstring(*o) ? _stringval(*o) : nullptr; }
SQInteger sq_objtointeger(HSQOBJECT* o) { return sq_isnumeric(*o) ? tointeger(*o) : 0; }
SQFloat sq_objtofloat(HSQOBJECT* o) { return sq_isnumeric(*o) ? tofloat(*o) : 0.0f; }
SQBool sq_objtobool(HSQOBJECT* o) { return sq_isbool(*o) && _integer(*o) ? SQTrue : SQFalse; }

// A size of zero or less asks for 1, so the request is never empty.
SQChar* sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize) { return _ss(v)->GetScratchPad(minsize > 0 ? minsize : 1); }

SQInteger sq_collectgarbage(HSQUIRRELVM v) { return _ss(v)->CollectGarbage(v); }
