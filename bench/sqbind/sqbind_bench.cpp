// The two crossings a battle frame makes thousands of times: script code
// calling a bound native, and C++ calling a script function by name.
#include <benchmark/benchmark.h>

#include <cstring>

#include "sqbind/sqbind.h"

namespace {

int Add(int a, int b) { return a + b; }

struct Counter {
  int value = 0;
  int Bump(int by) { return value += by; }
};

constexpr int kCallsPerRun = 1000;

class BenchVm {
 public:
  explicit BenchVm(const char* script) : v_(sq_open(1024)) {
    sqbind::RootTable(v_).Func("add", Add);
    sqbind::RootTable(v_).Bind("Counter", sqbind::Class<Counter>(v_).Func("Bump", &Counter::Bump));
    if (SQ_SUCCEEDED(sq_compilebuffer(v_, script, SQInteger(std::strlen(script)), "bench", SQTrue))) {
      sq_pushroottable(v_);
      sq_call(v_, 1, SQFalse, SQTrue);
      sq_pop(v_, 1);
    }
  }
  ~BenchVm() { sq_close(v_); }
  BenchVm(const BenchVm&) = delete;
  BenchVm& operator=(const BenchVm&) = delete;
  HSQUIRRELVM vm() const { return v_; }

 private:
  HSQUIRRELVM v_;
};

const char* const kScript =
    "function calls(n) { local s = 0; for (local i = 0; i < n; i++) s = add(s, 1); return s }\n"
    "function loop(n) { local s = 0; for (local i = 0; i < n; i++) s = s + 1; return s }\n"
    "function methods(n) { local c = Counter(); for (local i = 0; i < n; i++) c.Bump(1); return c.Bump(0) }\n"
    "function twice(a, b) { return a + b }\n";

// Runs `name`(kCallsPerRun) once per iteration; items are the loop turns.
void RunScriptLoop(benchmark::State& state, const char* name) {
  BenchVm bench(kScript);
  sqbind::Function f(sqbind::RootTable(bench.vm()), name);
  int result = 0;
  for (auto _ : state) {
    f.Evaluate(result, kCallsPerRun);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

// A native int(int, int) through its thunk, from a script loop. Subtract
// the empty loop below to get the cost of the call alone.
void BM_NativeCallFromScript(benchmark::State& state) { RunScriptLoop(state, "calls"); }
void BM_ScriptLoopWithoutCall(benchmark::State& state) { RunScriptLoop(state, "loop"); }
void BM_NativeMethodFromScript(benchmark::State& state) { RunScriptLoop(state, "methods"); }

// C++ -> script: look the function up by name in the root table and call
// it with two arguments, reading the integer result.
void BM_ScriptCallByName(benchmark::State& state) {
  BenchVm bench(kScript);
  sqbind::RootTable root(bench.vm());
  int result = 0;
  for (auto _ : state) {
    sqbind::Function(root, "twice").Evaluate(result, 1, 2);
    benchmark::DoNotOptimize(result);
  }
}

// The same crossing through the raw API, without handle reference counting.
void BM_ScriptCallByNameRawApi(benchmark::State& state) {
  BenchVm bench(kScript);
  HSQUIRRELVM v = bench.vm();
  SQInteger result = 0;
  for (auto _ : state) {
    SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, "twice", 5);
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
      sq_pushroottable(v);
      sq_pushinteger(v, 1);
      sq_pushinteger(v, 2);
      if (SQ_SUCCEEDED(sq_call(v, 3, SQTrue, SQTrue))) sq_getinteger(v, -1, &result);
    }
    sq_settop(v, top);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_NativeCallFromScript);
BENCHMARK(BM_ScriptLoopWithoutCall);
BENCHMARK(BM_NativeMethodFromScript);
BENCHMARK(BM_ScriptCallByName);
BENCHMARK(BM_ScriptCallByNameRawApi);

}  // namespace
