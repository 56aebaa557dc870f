// Squirrel 2.2 C API calls that the standard libraries and the binding
// helpers use and that squirrel.h does not declare yet. Stopgap: delete this
// header and sqstd_pending_api.cpp once squirrel.h declares them (the engine's
// own definitions already take precedence; these are weak).
#pragma once

#include "squirrel/squirrel.h"

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase);
SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx);
SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag);
SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag);
SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p);
void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook);
SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size);
SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag);
const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx);
