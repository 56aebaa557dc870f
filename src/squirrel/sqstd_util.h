// Helpers the standard libraries share: registering function tables and
// declaring classes that live in the registry of their VM.
#pragma once

#include "squirrel/squirrel.h"

// Adds each function of `funcs` (a NULL name ends the list) as a new slot of
// the table or class on top of the stack, with its parameter check.
void sqstd_registerfuncs(HSQUIRRELVM v, const SQRegFunction* funcs);

// Pushes the class kept in the registry under `regkey`; fails when the
// library that declares it was not registered on this VM.
SQRESULT sqstd_pushclass(HSQUIRRELVM v, const SQChar* regkey);

// Declares class `name` with type tag `tag` and the methods `methods`,
// extending the registry class `basekey` when that is not NULL. The class is
// kept in the registry under `regkey` (so each VM has its own) and added to
// the table on top of the stack. Registering twice reuses the first class.
SQRESULT sqstd_declareclass(HSQUIRRELVM v, const SQChar* name, const SQChar* regkey, SQUserPointer tag,
                            const SQChar* basekey, const SQRegFunction* methods);

// Creates an instance of the registry class `regkey` by calling it with the
// given arguments, which are on top of the stack (`this` not included); they
// are popped and the instance is pushed.
SQRESULT sqstd_construct(HSQUIRRELVM v, const SQChar* regkey, SQInteger nargs);
