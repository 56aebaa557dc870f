// Standard libraries of the script engine: blob, io, math, system and string
// (with its regular-expression engine), and the standard error handlers.
// Each sqstd_register_*lib adds its globals to the table on top of the stack
// and leaves that table there.
//
// Left out on purpose: system(), remove() and rename(), and files opened for
// writing from script code. A script is data; it must not be able to run
// commands, delete files or overwrite them. C++ code can still hand a
// writable FILE to a script through sqstd_createfile.
#pragma once

#include "squirrel/squirrel.h"

// Streams: the base of blob and file. Every stream instance carries one of
// these as its user pointer; the stream methods reach it through the stream
// type tag, which the blob and file classes inherit.
#define SQSTD_STREAM_TYPE_TAG ((SQUserPointer)(uintptr_t)0x80000000u)
#define SQSTD_FILE_TYPE_TAG ((SQUserPointer)(uintptr_t)0x80000001u)
#define SQSTD_BLOB_TYPE_TAG ((SQUserPointer)(uintptr_t)0x80000002u)

#define SQ_SEEK_CUR 0
#define SQ_SEEK_END 1
#define SQ_SEEK_SET 2

struct SQStream {
  virtual ~SQStream() = default;
  virtual SQInteger Read(void* buffer, SQInteger size) = 0;
  virtual SQInteger Write(const void* buffer, SQInteger size) = 0;
  virtual SQInteger Flush() = 0;
  virtual SQInteger Tell() = 0;
  virtual SQInteger Len() = 0;
  virtual SQInteger Seek(SQInteger offset, SQInteger origin) = 0;
  virtual bool IsValid() = 0;
  virtual bool EOS() = 0;
};

// blob
SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size);
SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer* ptr);
SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx);
SQRESULT sqstd_register_bloblib(HSQUIRRELVM v);

// io
typedef void* SQFILE;
SQFILE sqstd_fopen(const SQChar* filename, const SQChar* mode);
SQInteger sqstd_fread(SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file);
SQInteger sqstd_fwrite(const SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file);
SQInteger sqstd_fseek(SQFILE file, SQInteger offset, SQInteger origin);
SQInteger sqstd_ftell(SQFILE file);
SQInteger sqstd_fflush(SQFILE file);
SQInteger sqstd_fclose(SQFILE file);
SQInteger sqstd_feof(SQFILE file);

// Pushes a file instance over `file`; with `own` the instance closes it.
SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool own);
SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE* file);
// Compiles a script file and pushes its closure.
SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar* filename, SQBool printerror);
// Compiles and runs a script file with the value on top as `this` (which
// stays on the stack); with `retval` the result is pushed above it.
SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar* filename, SQBool retval, SQBool printerror);
SQRESULT sqstd_register_iolib(HSQUIRRELVM v);

// math and system
SQRESULT sqstd_register_mathlib(HSQUIRRELVM v);
SQRESULT sqstd_register_systemlib(HSQUIRRELVM v);

// string
struct SQRex;
typedef struct {
  const SQChar* begin;
  SQInteger len;
} SQRexMatch;

// Returns NULL on a bad pattern, with a static message in *error.
SQRex* sqstd_rex_compile(const SQChar* pattern, const SQChar** error);
void sqstd_rex_free(SQRex* exp);
// True when the whole of `text` matches.
SQBool sqstd_rex_match(SQRex* exp, const SQChar* text);
SQBool sqstd_rex_search(SQRex* exp, const SQChar* text, const SQChar** out_begin, const SQChar** out_end);
SQBool sqstd_rex_searchrange(SQRex* exp, const SQChar* text_begin, const SQChar* text_end, const SQChar** out_begin,
                             const SQChar** out_end);
// The number of sub-expressions, the whole match (number 0) included.
SQInteger sqstd_rex_getsubexpcount(SQRex* exp);
// Sub-expression n of the last successful match; begin is NULL for a group
// that took no part in it.
SQBool sqstd_rex_getsubexp(SQRex* exp, SQInteger n, SQRexMatch* subexp);

// Formats like the script's format(): the format string at `nformatstringidx`,
// its arguments above it. The result lives in a buffer of the calling thread
// until its next sqstd_format.
SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output);
SQRESULT sqstd_register_stringlib(HSQUIRRELVM v);

// Registers blob, io, system, math and string, in that order, into the
// root table; the stack is left as it was.
SQRESULT sqstd_register_stdlib(HSQUIRRELVM v);

// Error handlers that print through the VM's print function: compile errors
// with their position, runtime errors with the call stack and its locals.
void sqstd_seterrorhandlers(HSQUIRRELVM v);
void sqstd_printcallstack(HSQUIRRELVM v);
