// The system library: environment, clocks and calendar dates. There is no
// system(), remove() or rename(): a script is data and must not be able to
// run commands or delete and move files.
#include <cstdlib>
#include <ctime>

#include "squirrel/sqstd_util.h"
#include "squirrel/sqstdlib.h"

namespace {

SQInteger system_getenv(HSQUIRRELVM v) {
  const SQChar* name = nullptr;
  sq_getstring(v, 2, &name);
  const char* value = std::getenv(name);
  if (!value) return 0;
  sq_pushstring(v, value, -1);
  return 1;
}

SQInteger system_clock(HSQUIRRELVM v) {
  sq_pushfloat(v, SQFloat(double(std::clock()) / CLOCKS_PER_SEC));
  return 1;
}

SQInteger system_time(HSQUIRRELVM v) {
  sq_pushinteger(v, SQInteger(std::time(nullptr)));
  return 1;
}

void SetField(HSQUIRRELVM v, const SQChar* name, SQInteger value) {
  sq_pushstring(v, name, -1);
  sq_pushinteger(v, value);
  sq_newslot(v, -3, SQFalse);
}

// date([time[, 'l' local | 'u' UTC]]) -> {sec min hour day month year wday yday}
SQInteger system_date(HSQUIRRELVM v) {
  std::time_t t = std::time(nullptr);
  SQInteger which = 'l';
  if (sq_gettop(v) >= 2) {
    SQInteger given = 0;
    sq_getinteger(v, 2, &given);
    t = std::time_t(given);
  }
  if (sq_gettop(v) >= 3) sq_getinteger(v, 3, &which);
  std::tm date{};
  bool ok = which == 'u' ? gmtime_r(&t, &date) != nullptr : localtime_r(&t, &date) != nullptr;
  if (!ok) return sq_throwerror(v, "crt api failure");
  sq_newtable(v);
  SetField(v, "sec", date.tm_sec);
  SetField(v, "min", date.tm_min);
  SetField(v, "hour", date.tm_hour);
  SetField(v, "day", date.tm_mday);
  SetField(v, "month", date.tm_mon);
  SetField(v, "year", date.tm_year + 1900);
  SetField(v, "wday", date.tm_wday);
  SetField(v, "yday", date.tm_yday);
  return 1;
}

const SQRegFunction kSystemFuncs[] = {
    {"getenv", system_getenv, 2, ".s"}, {"clock", system_clock, 1, nullptr}, {"time", system_time, 1, nullptr},
    {"date", system_date, -1, ".nn"},   {nullptr, nullptr, 0, nullptr},
};

}  // namespace

SQRESULT sqstd_register_systemlib(HSQUIRRELVM v) {
  sqstd_registerfuncs(v, kSystemFuncs);
  return SQ_OK;
}
