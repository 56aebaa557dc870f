// Registration helpers of the standard libraries, and the standard error
// handlers that print through the VM's print function.
#include "squirrel/sqstd_util.h"
#include "squirrel/sqstdlib.h"

// Builds tables and classes from arrays of native functions, keeps library classes in the VM's
// registry, and reports errors through the print function. sqstd_declareclass creates a class once
// and stores it under a registry key; sqstd_pushclass fetches it by that key, and sqstd_construct
// calls it to make an instance, so a class must be declared before it can be constructed. Once
// sqstd_seterrorhandlers has run, a runtime error prints its message, the call stack and the
// locals.
void sqstd_registerfuncs(HSQUIRRELVM v, const SQRegFunction* funcs) {
  for (const SQRegFunction* f = funcs; f->name; ++f) {
    sq_pushstring(v, f->name, -1);
    sq_newclosure(v, f->f, 0);
    sq_setparamscheck(v, f->nparamscheck, f->typemask);
    sq_setnativeclosurename(v, -1, f->name);
    // The target table or class must be on top at entry: under the name and closure it sits at -3,
    // and adding the slot takes both off, so the next round finds the target on top again.
    sq_newslot(v, -3, SQFalse);
  }
}

SQRESULT sqstd_pushclass(HSQUIRRELVM v, const SQChar* regkey) {
  SQInteger top = sq_gettop(v);
  sq_pushregistrytable(v);
  sq_pushstring(v, regkey, -1);
  // A missing key and a value that is not a class end the same way: the stack returns to its entry
  // height and an error is set. Success leaves one extra value, the class.
  if (SQ_FAILED(sq_rawget(v, -2)) || sq_gettype(v, -1) != OT_CLASS) {
    sq_settop(v, top);
    return sq_throwerror(v, "the library of this class is not registered");
  }
  sq_remove(v, -2);
  return SQ_OK;
}

SQRESULT sqstd_declareclass(HSQUIRRELVM v, const SQChar* name, const SQChar* regkey, SQUserPointer tag,
                            const SQChar* basekey, const SQRegFunction* methods) {
  SQInteger top = sq_gettop(v);
  if (SQ_FAILED(sqstd_pushclass(v, regkey))) {
    // Not finding the class is normal on its first declaration, so the error set by
    // sqstd_pushclass is cleared before the class is built.
    sq_reseterror(v);
    if (basekey && SQ_FAILED(sqstd_pushclass(v, basekey))) {
      sq_settop(v, top);
      return SQ_ERROR;
    }
    sq_newclass(v, basekey ? SQTrue : SQFalse);
    sq_settypetag(v, -1, tag);
    sqstd_registerfuncs(v, methods);
    sq_pushregistrytable(v);
    sq_pushstring(v, regkey, -1);
    // The stack is class, registry, key at this point, so -3 is the class; after this push -3 is
    // the registry, as sq_rawset needs.
    sq_push(v, -3);
    sq_rawset(v, -3);
    sq_pop(v, 1);
  }
  // stack: ... table class
  sq_pushstring(v, name, -1);
  sq_push(v, -2);
  sq_newslot(v, -4, SQFalse);
  sq_settop(v, top);
  return SQ_OK;
}

SQRESULT sqstd_construct(HSQUIRRELVM v, const SQChar* regkey, SQInteger nargs) {
  SQInteger base = sq_gettop(v) - nargs;
  if (SQ_FAILED(sqstd_pushclass(v, regkey))) {
    sq_settop(v, base);
    return SQ_ERROR;
  }
  sq_pushroottable(v);
  for (SQInteger i = 1; i <= nargs; ++i) sq_push(v, base + i);
  if (SQ_FAILED(sq_call(v, nargs + 1, SQTrue, SQFalse))) {
    sq_settop(v, base);
    return SQ_ERROR;
  }
  // Drops the arguments and the class from under the result. With base 5 and two arguments, slots
  // 6 and 7 hold the arguments, 8 the class and 9 the instance; three removals at 6 bring the
  // instance down to 6.
  for (SQInteger i = 0; i <= nargs; ++i) sq_remove(v, base + 1);
  return SQ_OK;
}

namespace {

// One local as "[name] value"; containers and functions by their kind only,
// so a large table does not flood the log.
void PrintLocal(HSQUIRRELVM v, SQPRINTFUNCTION pf, const SQChar* name) {
  SQInteger i = 0;
  SQFloat f = 0;
  const SQChar* s = nullptr;
  SQBool b = SQFalse;
  switch (sq_gettype(v, -1)) {
    case OT_NULL: pf(v, "[%s] NULL\n", name); break;
    case OT_INTEGER:
      sq_getinteger(v, -1, &i);
      pf(v, "[%s] %d\n", name, (int)i);
      break;
    case OT_FLOAT:
      sq_getfloat(v, -1, &f);
      pf(v, "[%s] %.14g\n", name, (double)f);
      break;
    case OT_BOOL:
      sq_getbool(v, -1, &b);
      pf(v, "[%s] %s\n", name, b ? "true" : "false");
      break;
    case OT_STRING:
      sq_getstring(v, -1, &s);
      pf(v, "[%s] \"%s\"\n", name, s);
      break;
    case OT_TABLE: pf(v, "[%s] TABLE\n", name); break;
    case OT_ARRAY: pf(v, "[%s] ARRAY\n", name); break;
    case OT_CLOSURE: pf(v, "[%s] CLOSURE\n", name); break;
    case OT_NATIVECLOSURE: pf(v, "[%s] NATIVECLOSURE\n", name); break;
    case OT_GENERATOR: pf(v, "[%s] GENERATOR\n", name); break;
    case OT_USERDATA: pf(v, "[%s] USERDATA\n", name); break;
    case OT_USERPOINTER: pf(v, "[%s] USERPOINTER\n", name); break;
    case OT_THREAD: pf(v, "[%s] THREAD\n", name); break;
    case OT_CLASS: pf(v, "[%s] CLASS\n", name); break;
    case OT_INSTANCE: pf(v, "[%s] INSTANCE\n", name); break;
    case OT_WEAKREF: pf(v, "[%s] WEAKREF\n", name); break;
    default: pf(v, "[%s] ?\n", name); break;
  }
}

// The locals of the ten innermost frames are enough to see what went wrong
// without printing a whole deep recursion.
constexpr SQInteger kLocalLevels = 10;

SQInteger RuntimeErrorHandler(HSQUIRRELVM v) {
  SQPRINTFUNCTION pf = sq_getprintfunc(v);
  if (!pf) return 0;
  const SQChar* message = nullptr;
  // Slot 1 is `this` and slot 2 the thrown value; a value that is not a string is reported as
  // unknown.
  if (sq_gettop(v) >= 2 && SQ_SUCCEEDED(sq_getstring(v, 2, &message))) {
    pf(v, "\nAN ERROR HAS OCCURED [%s]\n", message);
  } else {
    pf(v, "\nAN ERROR HAS OCCURED [unknown]\n");
  }
  sqstd_printcallstack(v);
  return 0;
}

void CompileErrorHandler(HSQUIRRELVM v, const SQChar* desc, const SQChar* source, SQInteger line, SQInteger column) {
  if (SQPRINTFUNCTION pf = sq_getprintfunc(v)) {
    pf(v, "%s line = (%d) column = (%d) : error %s\n", source, (int)line, (int)column, desc);
  }
}

}  // namespace

void sqstd_printcallstack(HSQUIRRELVM v) {
  SQPRINTFUNCTION pf = sq_getprintfunc(v);
  if (!pf) return;
  pf(v, "\nCALLSTACK\n");
  SQStackInfos si;
  // Starts at 1 because level 0 is the native error handler itself when RuntimeErrorHandler makes
  // this call.
  for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); ++level) {
    pf(v, "*FUNCTION [%s()] %s line [%d]\n", si.funcname ? si.funcname : "unknown", si.source ? si.source : "unknown",
       (int)si.line);
  }
  pf(v, "\nLOCALS\n");
  for (SQInteger level = 0; level < kLocalLevels; ++level) {
    SQUnsignedInteger seq = 0;
    // sq_getlocal pushes a value only when it returns a name, so one pop per name keeps the stack
    // level. Native frames and levels beyond the call depth yield no name and are passed over.
    while (const SQChar* name = sq_getlocal(v, level, seq)) {
      ++seq;
      PrintLocal(v, pf, name);
      sq_pop(v, 1);
    }
  }
}

SQRESULT sqstd_register_stdlib(HSQUIRRELVM v) {
  SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  // The first failure stops the chain; libraries registered before it stay in the root table.
  bool ok = SQ_SUCCEEDED(sqstd_register_bloblib(v)) && SQ_SUCCEEDED(sqstd_register_iolib(v)) &&
            SQ_SUCCEEDED(sqstd_register_systemlib(v)) && SQ_SUCCEEDED(sqstd_register_mathlib(v)) &&
            SQ_SUCCEEDED(sqstd_register_stringlib(v));
  sq_settop(v, top);
  return ok ? SQ_OK : SQ_ERROR;
}

void sqstd_seterrorhandlers(HSQUIRRELVM v) {
  sq_setcompilererrorhandler(v, CompileErrorHandler);
  sq_newclosure(v, RuntimeErrorHandler, 0);
  sq_seterrorhandler(v);
}
