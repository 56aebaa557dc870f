// The C API of functions and frames: environments, free variables and the
// locals of a running frame.
#include "squirrel/sq_vm.h"
#include "squirrel/squirrel.h"

// The environment is on top and the bound closure takes its place; the slot at idx is not written.
// On either error the environment stays on the stack.
SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr o = sq_stackget(v, idx), env = v->GetUp(-1);
  if (type(o) != OT_CLOSURE && type(o) != OT_NATIVECLOSURE) return sq_throwerror(v, "the target is not a closure");
  if (!sq_isenvironment(env)) return sq_throwerror(v, "invalid environment");
  SQObjectPtr bound = sq_closurewithenv(o, env);
  v->Pop();
  v->Push(bound);
  return SQ_OK;
}

// Values live in the closure and names in its prototype, under the same index, so one bounds check
// covers both. A null result means nothing was pushed.
const SQChar* sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_CLOSURE) return nullptr;
  SQClosure* c = _closure(o);
  if (nval >= c->_outervalues.size()) return nullptr;
  v->Push(c->_outervalues[nval]);
  return _stringval(c->Proto()->_outervalues[nval]._name);
}

// Native closures are accepted here, though sq_getfreevariable answers null for them. The new
// value is popped on success and stays on the stack on error.
SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) {
  SQObjectPtr& o = sq_stackget(v, idx);
  std::vector<SQObjectPtr>* outers;
  switch (type(o)) {
    case OT_CLOSURE: outers = &_closure(o)->_outervalues; break;
    case OT_NATIVECLOSURE: outers = &_nativeclosure(o)->_outervalues; break;
    default: return sq_throwerror(v, "the object is not a closure");
  }
  if (nval >= outers->size()) return sq_throwerror(v, "invalid free var index");
  (*outers)[nval] = v->GetUp(-1);
  v->Pop();
  return SQ_OK;
}

const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx) {
  SQInteger depth = v->CallDepth();
  if ((SQInteger)level >= depth) return nullptr;
  // The frame's base: each frame above it remembers the base below it.
  SQInteger stackbase = v->_stackbase;
  // With depth 3 and level 2, the loop reads _prevstkbase from entry 2 and then entry 1, which
  // gives the base of entry 0, the same entry ci refers to below.
  for (SQUnsignedInteger i = 0; i < level; ++i)
    stackbase = v->_callsstack[(size_t)(depth - 1 - (SQInteger)i)]._prevstkbase;
  const SQCallInfo& ci = v->_callsstack[(size_t)(depth - 1 - (SQInteger)level)];
  if (type(ci._closure) != OT_CLOSURE) return nullptr;
  SQClosure* c = _closure(ci._closure);
  SQFunctionProto* func = c->Proto();
  // Free variables come first, then the locals live at the frame's current
  // instruction in the order the compiler closed their scopes.
  if (idx < c->_outervalues.size()) {
    v->Push(c->_outervalues[idx]);
    return _stringval(func->_outervalues[idx]._name);
  }
  // From here idx counts live locals: with two free variables, an idx of 3 becomes 1, the second
  // live local.
  idx -= (SQUnsignedInteger)c->_outervalues.size();
  // _ip already points past the instruction being executed, hence the minus one.
  SQInteger op = (SQInteger)(ci._ip - func->_instructions.data()) - 1;
  for (const SQLocalVarInfo& info : func->_localvarinfos) {
    // Both ends of the range count as live. Entries outside it do not use up idx.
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

// Level 0 is the topmost frame. The name and source are pointers into the prototype's strings, not
// copies, so they must not be used after the function is gone. A function whose name is not a
// string is reported as "unknown".
SQRESULT sq_getfunctioninfo(HSQUIRRELVM v, SQInteger level, SQFunctionInfo* fi) {
  SQInteger depth = v->CallDepth();
  if (level < 0 || level >= depth) return sq_throwerror(v, "the function is not a closure");
  const SQCallInfo& ci = v->_callsstack[(size_t)(depth - 1 - level)];
  if (type(ci._closure) != OT_CLOSURE) return sq_throwerror(v, "the function is not a closure");
  SQFunctionProto* func = _closure(ci._closure)->Proto();
  fi->funcid = func;
  fi->name = type(func->_name) == OT_STRING ? _stringval(func->_name) : "unknown";
  fi->source = type(func->_sourcename) == OT_STRING ? _stringval(func->_sourcename) : "unknown";
  return SQ_OK;
}
