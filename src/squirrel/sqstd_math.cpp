// The math library. Every function works in double and hands back a float
// (floor and ceil too); abs() gives an integer.
//
// rand() is the linear congruential generator of the C runtime Squirrel 2.2
// ran on (seed * 214013 + 2531011, bits 16..30), one seed per
// thread starting at 1, so a seeded sequence is the same on every machine.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "squirrel/sqstd_util.h"
#include "squirrel/sqstdlib.h"

namespace {

constexpr SQInteger kRandMax = 0x7FFF;
thread_local uint32_t g_rand_seed = 1;

SQFloat FloatArg(HSQUIRRELVM v, SQInteger idx) {
  SQFloat f = 0;
  sq_getfloat(v, idx, &f);
  return f;
}

SQInteger PushDouble(HSQUIRRELVM v, double d) {
  sq_pushfloat(v, SQFloat(d));
  return 1;
}

template <double (*F)(double)>
SQInteger Unary(HSQUIRRELVM v) {
  return PushDouble(v, F(double(FloatArg(v, 2))));
}

template <double (*F)(double, double)>
SQInteger Binary(HSQUIRRELVM v) {
  return PushDouble(v, F(double(FloatArg(v, 2)), double(FloatArg(v, 3))));
}

// Named wrappers: the standard functions themselves may not have their
// address taken.
double Sqrt(double x) { return std::sqrt(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan(double x) { return std::atan(x); }
double Log(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
double Fabs(double x) { return std::fabs(x); }
double Atan2(double y, double x) { return std::atan2(y, x); }
double Pow(double x, double y) { return std::pow(x, y); }

SQInteger math_abs(HSQUIRRELVM v) {
  SQInteger n = 0;
  sq_getinteger(v, 2, &n);
  // Computed unsigned: abs of the smallest integer stays itself instead of
  // overflowing.
  sq_pushinteger(v, n < 0 ? SQInteger(0u - uint32_t(n)) : n);
  return 1;
}

SQInteger math_srand(HSQUIRRELVM v) {
  SQInteger seed = 0;
  sq_getinteger(v, 2, &seed);
  g_rand_seed = uint32_t(seed);
  return 0;
}

SQInteger math_rand(HSQUIRRELVM v) {
  g_rand_seed = g_rand_seed * 214013u + 2531011u;
  sq_pushinteger(v, SQInteger((g_rand_seed >> 16) & kRandMax));
  return 1;
}

const SQRegFunction kMathFuncs[] = {
    {"sqrt", Unary<Sqrt>, 2, ".n"},     {"sin", Unary<Sin>, 2, ".n"},   {"cos", Unary<Cos>, 2, ".n"},
    {"asin", Unary<Asin>, 2, ".n"},     {"acos", Unary<Acos>, 2, ".n"}, {"log", Unary<Log>, 2, ".n"},
    {"log10", Unary<Log10>, 2, ".n"},   {"tan", Unary<Tan>, 2, ".n"},   {"atan", Unary<Atan>, 2, ".n"},
    {"atan2", Binary<Atan2>, 3, ".nn"}, {"pow", Binary<Pow>, 3, ".nn"}, {"floor", Unary<Floor>, 2, ".n"},
    {"ceil", Unary<Ceil>, 2, ".n"},     {"exp", Unary<Exp>, 2, ".n"},   {"srand", math_srand, 2, ".n"},
    {"rand", math_rand, 1, nullptr},    {"fabs", Unary<Fabs>, 2, ".n"}, {"abs", math_abs, 2, ".n"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

SQRESULT sqstd_register_mathlib(HSQUIRRELVM v) {
  sqstd_registerfuncs(v, kMathFuncs);
  sq_pushstring(v, "RAND_MAX", -1);
  sq_pushinteger(v, kRandMax);
  sq_newslot(v, -3, SQFalse);
  sq_pushstring(v, "PI", -1);
  sq_pushfloat(v, SQFloat(3.14159265358979323846));
  sq_newslot(v, -3, SQFalse);
  return SQ_OK;
}
