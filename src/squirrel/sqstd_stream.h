// The stream methods that blob and file share, and the class declaration
// both libraries go through.
#pragma once

#include "squirrel/sqstdlib.h"

// Declares the class `name` (registry key `regkey`, type tag `tag`) as a
// subclass of `stream`, with `methods` on it and `globals` in the table on
// top of the stack. `stream` itself is declared on first use and also added
// to the root table.
SQRESULT sqstd_declarestream(HSQUIRRELVM v, const SQChar* name, const SQChar* regkey, SQUserPointer tag,
                             const SQRegFunction* methods, const SQRegFunction* globals);

// The user pointer of a stream instance is always stored as SQStream*.
inline SQUserPointer sqstd_streamup(SQStream* s) { return static_cast<void*>(s); }

// Reads the stream instance at `idx` (any class derived from stream), or
// sets the error and returns NULL.
SQStream* sqstd_getstream(HSQUIRRELVM v, SQInteger idx);

// The release hook of every stream instance.
SQInteger sqstd_releasestream(SQUserPointer p, SQInteger size);
