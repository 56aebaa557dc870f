// talvorin-sq [--limit N] FILE [args]: runs a script with the standard
// libraries (blob, io, system, math, string) and the print function
// on stdout. Compile and runtime errors go to stderr with the line; the exit
// status is 1 on any error. A compiled script takes only `this`, so the extra
// command-line arguments are handed over as the root-table array ARGV.
// --limit stops a runaway script with an error after N loop iterations
// and calls (0, the default, means no limit).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "squirrel/sqstdlib.h"
#include "squirrel/squirrel.h"
#include "tool_main.h"

namespace {

void PrintToStdout(HSQUIRRELVM, const SQChar* fmt, ...) {
  va_list vl;
  va_start(vl, fmt);
  vfprintf(stdout, fmt, vl);
  va_end(vl);
}

void CompileError(HSQUIRRELVM, const SQChar* desc, const SQChar* source, SQInteger line, SQInteger column) {
  fprintf(stderr, "%s line = (%d) column = (%d) : error %s\n", source, (int)line, (int)column, desc);
}

// Runs while the failing frames are still on the stack, so it can print
// where the error happened.
SQInteger RuntimeError(HSQUIRRELVM v) {
  const SQChar* msg = "unknown";
  if (sq_gettop(v) >= 2) {
    sq_tostring(v, 2);
    sq_getstring(v, -1, &msg);
  }
  fprintf(stderr, "AN ERROR HAS OCCURED [%s]\n\nCALLSTACK\n", msg);
  SQStackInfos si;
  for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); level++) {
    fprintf(stderr, "*FUNCTION [%s()] %s line [%d]\n", si.funcname, si.source, (int)si.line);
  }
  return 0;
}

int Run(int argc, char** argv) {
  SQInteger limit = 0;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "--limit") == 0) {
    char* end;
    long n = strtol(argv[2], &end, 10);
    if (*end != '\0' || n < 0 || n > 0x7FFFFFFF) {
      fprintf(stderr, "talvorin-sq: --limit needs a count, got '%s'\n", argv[2]);
      return 1;
    }
    limit = (SQInteger)n;
    first = 3;
  }
  if (argc <= first) {
    fprintf(stderr, "usage: talvorin-sq [--limit N] FILE [args]\n");
    return 1;
  }
  const char* path = argv[first];
  const std::string source = Tool_ReadFile(path);
  HSQUIRRELVM v = sq_open(1024);
  sq_setprintfunc(v, PrintToStdout);
  sqstd_register_stdlib(v);
  sq_setcompilererrorhandler(v, CompileError);
  sq_newclosure(v, RuntimeError, 0);
  sq_seterrorhandler(v);
  sq_setinstructionlimit(v, limit);
  int status = 0;
  if (SQ_FAILED(sq_compilebuffer(v, source.data(), (SQInteger)source.size(), path, SQTrue))) {
    status = 1;
  } else {
    sq_pushroottable(v);
    sq_pushstring(v, "ARGV", -1);
    sq_newarray(v, 0);
    for (int i = first + 1; i < argc; i++) {
      sq_pushstring(v, argv[i], -1);
      sq_arrayappend(v, -2);
    }
    sq_newslot(v, -3, SQFalse);
    if (SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue))) status = 1;
    sq_pop(v, 1);
  }
  fflush(stdout);
  sq_close(v);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-sq", argc, argv, Run); }
