// A fresh VM per test, with helpers to run script text, evaluate an
// expression to text and read the last error.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "squirrel/squirrel.h"

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override { v = sq_open(1024); }
  void TearDown() override {
    if (v) sq_close(v);
  }

  // Compiles and runs `src` with the root table as `this`; the stack is
  // left as it was. With raiseerror a runtime error reaches the handler.
  bool Run(const char* src, SQBool raiseerror = SQFalse) {
    if (SQ_FAILED(sq_compilebuffer(v, src, (SQInteger)strlen(src), "test", SQFalse))) return false;
    sq_pushroottable(v);
    bool ok = SQ_SUCCEEDED(sq_call(v, 1, SQFalse, raiseerror));
    sq_pop(v, 1);
    return ok;
  }

  // The value of `expr` as text, or "ERROR: " and the error.
  std::string Eval(const std::string& expr) {
    std::string src = "return (" + expr + ")";
    SQInteger top = sq_gettop(v);
    std::string out;
    if (SQ_FAILED(sq_compilebuffer(v, src.c_str(), (SQInteger)src.size(), "eval", SQFalse))) return "ERROR: compile";
    sq_pushroottable(v);
    if (SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse))) {
      sq_tostring(v, -1);
      const SQChar* s = "";
      sq_getstring(v, -1, &s);
      out = s;
    } else {
      out = "ERROR: " + LastError();
    }
    sq_settop(v, top);
    return out;
  }

  std::string LastError() {
    sq_getlasterror(v);
    const SQChar* s = "";
    sq_getstring(v, -1, &s);
    std::string r = s;
    sq_pop(v, 1);
    return r;
  }

  // Pushes root[name].
  void PushGlobal(const char* name) {
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_get(v, -2);
    sq_remove(v, -2);
  }

  // Pops the value on top into root[name].
  void SetGlobal(const char* name) {
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_push(v, -3);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 2);
  }

  // root[name] = a native closure taking the `nfree` values on top as its
  // free variables.
  void SetGlobalNative(const char* name, SQFUNCTION f, SQInteger nfree) {
    sq_newclosure(v, f, (SQUnsignedInteger)nfree);
    SetGlobal(name);
  }

  HSQUIRRELVM v = nullptr;
};
