// A VM with the standard libraries open, whose print output is collected.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "squirrel/sqstdlib.h"

// Owns one VM and sends what its scripts print into out_: the constructor stores the address of
// out_ as the foreign pointer, and Print fetches it from there. That address ties the VM to this
// object, so copying is deleted. Run empties the buffer first, so its result holds one script's
// output.
class StdVm {
 public:
  StdVm() : v_(sq_open(1024)) {
    sq_setforeignptr(v_, &out_);
    sq_setprintfunc(v_, Print);
    sqstd_register_stdlib(v_);
    sqstd_seterrorhandlers(v_);
  }
  ~StdVm() { sq_close(v_); }
  StdVm(const StdVm&) = delete;
  StdVm& operator=(const StdVm&) = delete;

  HSQUIRRELVM vm() const { return v_; }

  // Runs `source` with the root table as `this`; returns what it printed,
  // with "ERROR: message" appended when it failed.
  std::string Run(const std::string& source) {
    out_.clear();
    SQInteger top = sq_gettop(v_);
    if (SQ_FAILED(sq_compilebuffer(v_, source.data(), SQInteger(source.size()), "test", SQFalse))) {
      return out_ + "ERROR: " + LastError();
    }
    sq_pushroottable(v_);
    bool ok = SQ_SUCCEEDED(sq_call(v_, 1, SQFalse, SQFalse));
    sq_settop(v_, top);
    return ok ? out_ : out_ + "ERROR: " + LastError();
  }

  const std::string& output() const { return out_; }
  void ClearOutput() { out_.clear(); }

 private:
  static void Print(HSQUIRRELVM v, const SQChar* format, ...) {
    auto* out = static_cast<std::string*>(sq_getforeignptr(v));
    char buffer[4096];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the full length even when it cuts the text, so 5000 characters append only
    // the 4095 that fit.
    if (n > 0) out->append(buffer, size_t(n) < sizeof buffer ? size_t(n) : sizeof buffer - 1);
  }

  std::string LastError() {
    sq_getlasterror(v_);
    const SQChar* s = "?";
    sq_tostring(v_, -1);
    sq_getstring(v_, -1, &s);
    std::string message = s;
    // Drops both the error value and the string sq_tostring pushed for it.
    sq_pop(v_, 2);
    return message;
  }

  HSQUIRRELVM v_;
  std::string out_;
};
