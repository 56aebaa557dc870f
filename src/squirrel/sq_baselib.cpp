// Base library: the global functions every VM starts with.
#include <cstring>

#include "squirrel/sq_compiler.h"
#include "squirrel/sq_vm.h"

namespace {

// Does nothing and returns null; scripts find it in every root table.
SQInteger base_dummy(HSQUIRRELVM) { return 0; }

// Arguments start at index 2, since index 1 holds the call's "this". The text goes through a fixed
// "%s" so that percent signs in it are not taken as format directives. Without a print function
// the value is still converted, but nothing is written.
SQInteger base_print(HSQUIRRELVM v) {
  SQObjectPtr str;
  v->ToString(sq_stackget(v, 2), str);
  if (_ss(v)->_printfunc) _ss(v)->_printfunc(v, "%s", _stringval(str));
  return 0;
}

SQInteger base_assert(HSQUIRRELVM v) {
  if (sq_isfalse(sq_stackget(v, 2))) return sq_throwerror(v, "assertion failed");
  return 0;
}

// The size is checked before Create, whose constructor casts it to size_t: a -1 would turn into an
// enormous length.
SQInteger base_array(HSQUIRRELVM v) {
  SQInteger size = tointeger(sq_stackget(v, 2));
  if (size < 0) return sq_throwerror(v, "negative size");
  if (size > kMaxArrayLength) return sq_throwerror(v, "out of memory");
  SQArray* a = SQArray::Create(_ss(v), size);
  SQObjectPtr keep(a);
  if (sq_gettop(v) > 2) {
    // The elements share one fill value rather than getting copies, so array(3, t) with a table t
    // holds the same table three times. Without a third argument they stay null.
    for (auto& o : a->_values) o = sq_stackget(v, 3);
  }
  v->Push(keep);
  return 1;
}

SQInteger base_type(HSQUIRRELVM v) {
  v->Push(_ss(v)->Str(sq_typename(sq_stackget(v, 2))));
  return 1;
}

// The ".ss" mask in kBaseFuncs has already made sure that the source and the optional name are
// strings, which is why _stringval is used without a type check. On success the compiled function
// is on top and becomes the result.
SQInteger base_compilestring(HSQUIRRELVM v) {
  SQObjectPtr src = sq_stackget(v, 2);
  const SQChar* name = sq_gettop(v) > 2 ? _stringval(sq_stackget(v, 3)) : "unnamedbuffer";
  if (SQ_SUCCEEDED(sq_compilebuffer(v, _stringval(src), _string(src)->_len, name, SQFalse))) return 1;
  return SQ_ERROR;
}

SQInteger base_collectgarbage(HSQUIRRELVM v) {
  sq_pushinteger(v, sq_collectgarbage(v));
  return 1;
}

SQInteger base_getroottable(HSQUIRRELVM v) {
  v->Push(v->_roottable);
  return 1;
}

SQInteger base_getconsttable(HSQUIRRELVM v) {
  v->Push(_ss(v)->_consts);
  return 1;
}

// The argument is copied to the top because sq_setroottable takes the table from there.
SQInteger base_setroottable(HSQUIRRELVM v) {
  sq_push(v, 2);
  if (SQ_FAILED(sq_setroottable(v))) return SQ_ERROR;
  return 0;
}

SQInteger base_setconsttable(HSQUIRRELVM v) {
  sq_push(v, 2);
  if (SQ_FAILED(sq_setconsttable(v))) return SQ_ERROR;
  return 0;
}

// The parameter check allows exactly two values, so the handler is already on top, where
// sq_seterrorhandler expects it.
SQInteger base_seterrorhandler(HSQUIRRELVM v) {
  sq_seterrorhandler(v);
  return 0;
}

// Null removes the hook. Values of other types leave the current hook in place and raise no error.
SQInteger base_setdebughook(HSQUIRRELVM v) {
  SQObjectPtr& o = sq_stackget(v, 2);
  if (type(o) == OT_CLOSURE || type(o) == OT_NATIVECLOSURE || type(o) == OT_NULL) v->_debughook = o;
  return 0;
}

// Any value except null switches debug info on, false included.
SQInteger base_enabledebuginfo(HSQUIRRELVM v) {
  sq_enabledebuginfo(v, type(sq_stackget(v, 2)) != OT_NULL);
  return 0;
}

// Builds a table with func, src, line and locals for one frame, with level 0 as the topmost. A
// level for which sq_stackinfos fails returns null instead of raising an error.
SQInteger base_getstackinfos(HSQUIRRELVM v) {
  SQInteger level = tointeger(sq_stackget(v, 2));
  SQStackInfos si;
  if (SQ_FAILED(sq_stackinfos(v, level, &si))) return 0;
  SQTable* t = SQTable::Create(_ss(v), 0);
  // Holds a reference to the table while the strings and the locals table are being created; lkeep
  // does the same for the locals.
  SQObjectPtr keep(t);
  SQSharedState* ss = _ss(v);
  t->NewSlot(ss->Str("func"), ss->Str(si.funcname));
  t->NewSlot(ss->Str("src"), ss->Str(si.source));
  t->NewSlot(ss->Str("line"), SQObjectPtr(si.line));
  SQTable* locals = SQTable::Create(ss, 0);
  SQObjectPtr lkeep(locals);
  const SQCallInfo& ci = v->_callsstack[(size_t)(v->CallDepth() - level - 1)];
  if (type(ci._closure) == OT_CLOSURE) {
    SQFunctionProto* f = _closure(ci._closure)->Proto();
    SQInteger ipos = (SQInteger)(ci._ip - f->_instructions.data()) - 1;
    SQInteger base = v->_stackbase;
    // Walks down to the base of the frame in ci. With depth 4 and level 2, n takes 3 and 2, and
    // the _prevstkbase of entry 2 is the base of entry 1, which is ci.
    for (SQInteger n = v->CallDepth() - 1; n > v->CallDepth() - level - 1; n--) base = v->_callsstack[(size_t)n]._prevstkbase;
    for (auto& lv : f->_localvarinfos) {
      // A range of 5 to 9 is listed at instructions 5 to 8, and an end of 0 counts as still open.
      // Names beginning with '@' are left out.
      if (ipos >= lv._start_op && (lv._end_op == 0 || ipos < lv._end_op) && _stringval(lv._name)[0] != '@')
        locals->NewSlot(lv._name, v->GetAt(base + lv._pos));
    }
  }
  // For a native frame the locals table is present but empty.
  t->NewSlot(ss->Str("locals"), lkeep);
  v->Push(keep);
  return 1;
}

// The function goes onto the new thread's own stack, not the caller's. sq_newthread has left the
// thread on top of v, and that is the value returned.
SQInteger base_newthread(HSQUIRRELVM v) {
  SQObjectPtr func = sq_stackget(v, 2);
  HSQUIRRELVM th = sq_newthread(v, 1024);
  th->Push(func);
  return 1;
}

// The result must be passed on unchanged: the VM recognises the suspension by this return value,
// and a plain 0 or 1 would lose it.
SQInteger base_suspend(HSQUIRRELVM v) { return sq_suspendvm(v); }

// The count includes "this": 2 means exactly one argument, -2 at least one, and 0 turns the check
// off. Each mask character covers one parameter, with '.' accepting any type. The row with a null
// name ends the loop in RegisterFunctions, so it has to stay last.
const SQRegFunction kBaseFuncs[] = {
    {"seterrorhandler", base_seterrorhandler, 2, nullptr},
    {"setdebughook", base_setdebughook, 2, nullptr},
    {"enabledebuginfo", base_enabledebuginfo, 2, nullptr},
    {"getstackinfos", base_getstackinfos, 2, ".n"},
    {"getroottable", base_getroottable, 1, nullptr},
    {"setroottable", base_setroottable, 2, nullptr},
    {"getconsttable", base_getconsttable, 1, nullptr},
    {"setconsttable", base_setconsttable, 2, nullptr},
    {"assert", base_assert, 2, nullptr},
    {"print", base_print, 2, nullptr},
    {"compilestring", base_compilestring, -2, ".ss"},
    {"newthread", base_newthread, 2, ".c"},
    {"suspend", base_suspend, -1, nullptr},
    {"array", base_array, -2, ".n"},
    {"type", base_type, 2, nullptr},
    {"dummy", base_dummy, 0, nullptr},
    {"collectgarbage", base_collectgarbage, 1, "t"},
    {nullptr, nullptr, 0, nullptr}};

// Expects the target table on top of the stack. In each round the key and the closure lie above
// it, which puts the table at -3; sq_createslot pops both, so the table is on top again for the
// next row. The name and the parameter check have to be set before that, while the closure is
// still on top.
void RegisterFunctions(HSQUIRRELVM v, const SQRegFunction* funcs) {
  for (SQInteger i = 0; funcs[i].name; i++) {
    sq_pushstring(v, funcs[i].name, -1);
    sq_newclosure(v, funcs[i].f, 0);
    sq_setnativeclosurename(v, -1, funcs[i].name);
    sq_setparamscheck(v, funcs[i].nparamscheck, funcs[i].typemask);
    sq_createslot(v, -3);
  }
}

}  // namespace

// Leaves the stack as it found it: the root table pushed here is the value popped at the end.
void sq_base_register(HSQUIRRELVM v) {
  sq_pushroottable(v);
  RegisterFunctions(v, kBaseFuncs);
  sq_pushstring(v, "_version_", -1);
  sq_pushstring(v, "Squirrel 2.2.4 stable", -1);
  sq_createslot(v, -3);
  sq_pushstring(v, "_charsize_", -1);
  sq_pushinteger(v, (SQInteger)sizeof(SQChar));
  sq_createslot(v, -3);
  sq_pushstring(v, "_intsize_", -1);
  sq_pushinteger(v, (SQInteger)sizeof(SQInteger));
  sq_createslot(v, -3);
  sq_pushstring(v, "_floatsize_", -1);
  sq_pushinteger(v, (SQInteger)sizeof(SQFloat));
  sq_createslot(v, -3);
  sq_pop(v, 1);
}

// Does the work of RegisterFunctions straight on the objects, since there is a shared state but no
// VM stack to use. The returned pointer carries the reference that keeps the table alive.
SQObjectPtr sq_create_default_delegate(SQSharedState* ss, const SQRegFunction* funcs) {
  SQTable* t = SQTable::Create(ss, 0);
  SQObjectPtr keep(t);
  for (SQInteger i = 0; funcs[i].name; i++) {
    SQNativeClosure* nc = SQNativeClosure::Create(ss, funcs[i].f);
    SQObjectPtr nkeep(nc);
    nc->_nparamscheck = funcs[i].nparamscheck;
    nc->_name = ss->Str(funcs[i].name);
    if (funcs[i].typemask) {
      sq_compiletypemask(nc->_typecheck, funcs[i].typemask);
      // Has to follow sq_compiletypemask, because the count is taken from the compiled mask: ".ss"
      // gives 3.
      if (funcs[i].nparamscheck == SQ_MATCHTYPEMASKSTRING) nc->_nparamscheck = (SQInteger)nc->_typecheck.size();
    }
    t->NewSlot(ss->Str(funcs[i].name), nkeep);
  }
  return keep;
}
