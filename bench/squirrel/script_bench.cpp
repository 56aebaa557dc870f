// Speed of the script engine on the paths the battle uses every frame:
// script recursion and loops, table/array/string work, method calls, and
// the two crossings between C++ and script. script_bench.lua does the same
// work in Lua; compare_lua prints the time of each against it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "squirrel/squirrel.h"

namespace {

const char* kScript = R"(
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
function loop(n) { local s = 0; for (local i = 0; i < n; i++) s += i; return s }
tbl <- {}
for (local i = 0; i < 1000; i++) tbl["k" + i] <- i
arr <- array(1000, 1)
function sumtable(n) { local s = 0; foreach (k, v in tbl) s += v; return s }
function sumarray(n) { local s = 0; foreach (v in arr) s += v; return s }
function buildstring(n) { local s = ""; for (local i = 0; i < n; i++) s += "x" + i; return s.len() }
class Counter { n = 0; function add(k) { n += k; return n } }
function methodcalls(n) { local c = Counter(); for (local i = 0; i < n; i++) c.add(1); return c.n }
point <- {x = 0, y = 0, vx = 1, vy = 2}
function fieldwork(n) {
  local p = point
  for (local i = 0; i < n; i++) {
    p.x += p.vx
    p.y += p.vy
    if (p.x > 1000) p.x = 0
  }
  return p.x
}
function nativecalls(n) { local s = 0; for (local i = 0; i < n; i++) s += addnative(i, 1); return s }
function short(a) { return a + 1 }
)";

SQInteger AddNative(HSQUIRRELVM v) {
  SQInteger a, b;
  sq_getinteger(v, 2, &a);
  sq_getinteger(v, 3, &b);
  sq_pushinteger(v, a + b);
  return 1;
}

struct Vm {
  HSQUIRRELVM v;
  Vm() {
    v = sq_open(1024);
    sq_pushroottable(v);
    sq_pushstring(v, "addnative", -1);
    sq_newclosure(v, AddNative, 0);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    sq_compilebuffer(v, kScript, (SQInteger)strlen(kScript), "bench", SQTrue);
    sq_pushroottable(v);
    sq_call(v, 1, SQFalse, SQTrue);
    sq_pop(v, 1);
  }
  ~Vm() { sq_close(v); }
  // Calls a global function by name with one integer argument.
  SQInteger Call(const char* name, SQInteger arg) {
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_get(v, -2);
    sq_pushroottable(v);
    sq_pushinteger(v, arg);
    sq_call(v, 2, SQTrue, SQTrue);
    SQInteger r = 0;
    sq_getinteger(v, -1, &r);
    sq_pop(v, 3);
    return r;
  }
};


// Four instructions per iteration (add, increment, compare-and-jump, jump).
void BM_LoopInstructions(benchmark::State& state) {
  Vm vm;
  const SQInteger n = 1000000;
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call("loop", n));
  state.SetItemsProcessed(state.iterations() * n * 4);
}
BENCHMARK(BM_LoopInstructions)->Unit(benchmark::kMillisecond);

// One call of a script function that does a fixed amount of work.
void BM_ScriptCall(benchmark::State& state, const char* function, SQInteger arg) {
  Vm vm;
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call(function, arg));
}
BENCHMARK_CAPTURE(BM_ScriptCall, Fib27, "fib", 27)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptCall, ForeachTable1000, "sumtable", 0);
BENCHMARK_CAPTURE(BM_ScriptCall, ForeachArray1000, "sumarray", 0);
BENCHMARK_CAPTURE(BM_ScriptCall, StringBuilding1000, "buildstring", 1000);

// A script loop of n iterations, each one call; items are those calls.
void BM_ScriptLoop(benchmark::State& state, const char* function) {
  Vm vm;
  const SQInteger n = 100000;
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call(function, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_ScriptLoop, MethodCalls, "methodcalls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptLoop, TableFields, "fieldwork")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptLoop, ScriptToNative, "nativecalls")->Unit(benchmark::kMillisecond);

void BM_CppToScriptByName(benchmark::State& state) {
  Vm vm;
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call("short", 1));
}
BENCHMARK(BM_CppToScriptByName);

}  // namespace
