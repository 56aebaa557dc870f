// Threads driven from C: sq_newthread, a native suspending the script that
// called it, sq_wakeupvm passing values in and out or resuming by raising
// an error, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "squirrel/api_fixture.h"
#include "squirrel/squirrel.h"

namespace {

class ApiThreadTest : public ApiTest {
 protected:
  // Makes a thread (left on the main stack) and starts root[fn](arg) on it.
  HSQUIRRELVM StartThread(const char* fn, SQInteger arg, SQRESULT* result) {
    HSQUIRRELVM th = sq_newthread(v, 1024);
    EXPECT_NE(th, nullptr);
    EXPECT_EQ(sq_gettype(v, -1), OT_THREAD);
    sq_pushroottable(th);
    sq_pushstring(th, fn, -1);
    sq_get(th, -2);
    sq_pushroottable(th);
    sq_pushinteger(th, arg);
    *result = sq_call(th, 2, SQTrue, SQFalse);
    return th;
  }

  static SQInteger TopInteger(HSQUIRRELVM th) {
    SQInteger n = -1;
    sq_getinteger(th, -1, &n);
    sq_pop(th, 1);
    return n;
  }

  static std::string TopString(HSQUIRRELVM th) {
    const SQChar* s = "";
    sq_getstring(th, -1, &s);
    std::string r = s;
    sq_pop(th, 1);
    return r;
  }
};

TEST_F(ApiThreadTest, SuspendAndWakeupPassValuesBothWays) {
  ASSERT_TRUE(Run(R"sq(
    function worker(a) {
      local got = suspend(a + 1)
      local again = suspend(got * 2)
      return again + 100
    }
  )sq"));
  SQInteger top = sq_gettop(v);
  SQRESULT r;
  HSQUIRRELVM th = StartThread("worker", 5, &r);
  ASSERT_TRUE(SQ_SUCCEEDED(r));
  EXPECT_EQ(sq_getvmstate(th), SQ_VMSTATE_SUSPENDED);
  EXPECT_EQ(TopInteger(th), 6);

  sq_pushinteger(th, 10);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(th, SQTrue, SQTrue, SQFalse, SQFalse)));
  EXPECT_EQ(TopInteger(th), 20);
  EXPECT_EQ(sq_getvmstate(th), SQ_VMSTATE_SUSPENDED);

  sq_pushinteger(th, 7);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(th, SQTrue, SQTrue, SQFalse, SQFalse)));
  EXPECT_EQ(TopInteger(th), 107);
  EXPECT_EQ(sq_getvmstate(th), SQ_VMSTATE_IDLE);
  EXPECT_EQ(sq_gettop(th), 1);

  // An idle thread cannot be woken, and the main VM kept only the thread.
  EXPECT_TRUE(SQ_FAILED(sq_wakeupvm(th, SQFalse, SQFalse, SQFalse, SQFalse)));
  sq_getlasterror(th);
  EXPECT_EQ(TopString(th), "cannot resume a vm that is not running any code");
  EXPECT_EQ(sq_gettop(v), top + 1);
  sq_pop(v, 1);
}

TEST_F(ApiThreadTest, WakeupWithThrowErrorRaisesWhereTheThreadWaits) {
  ASSERT_TRUE(Run(R"sq(
    function careful(a) {
      try { suspend(a) } catch (e) { return "caught " + e }
      return "no error"
    }
    function careless(a) { suspend(a); return "finished" }
  )sq"));
  SQRESULT r;
  HSQUIRRELVM th = StartThread("careful", 1, &r);
  ASSERT_TRUE(SQ_SUCCEEDED(r));
  sq_pop(th, 1);
  sq_throwerror(th, "boom");
  ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(th, SQFalse, SQTrue, SQFalse, SQTrue)));
  EXPECT_EQ(TopString(th), "caught boom");
  EXPECT_EQ(sq_getvmstate(th), SQ_VMSTATE_IDLE);

  // Uncaught, the error ends the run and fails the wakeup; the thread is
  // idle again and can run once more.
  HSQUIRRELVM th2 = StartThread("careless", 2, &r);
  ASSERT_TRUE(SQ_SUCCEEDED(r));
  sq_pop(th2, 1);
  sq_throwerror(th2, "stop");
  EXPECT_TRUE(SQ_FAILED(sq_wakeupvm(th2, SQFalse, SQTrue, SQFalse, SQTrue)));
  sq_getlasterror(th2);
  EXPECT_EQ(TopString(th2), "stop");
  EXPECT_EQ(sq_getvmstate(th2), SQ_VMSTATE_IDLE);
  sq_settop(th2, 0);
  sq_pushroottable(th2);
  sq_pushstring(th2, "careless", -1);
  sq_get(th2, -2);
  sq_pushroottable(th2);
  sq_pushinteger(th2, 3);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_call(th2, 2, SQTrue, SQFalse)));
  EXPECT_EQ(TopInteger(th2), 3);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(th2, SQFalse, SQTrue, SQFalse, SQFalse)));
  EXPECT_EQ(TopString(th2), "finished");
  sq_pop(v, 2);
}

SQInteger SuspendNow(HSQUIRRELVM v) { return sq_suspendvm(v); }

TEST_F(ApiThreadTest, SuspendingThroughANativeCallIsRefused) {
  SetGlobalNative("suspendnow", SuspendNow, 0);
  // Called straight from C there is no script to suspend.
  PushGlobal("suspendnow");
  sq_pushroottable(v);
  EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse)));
  EXPECT_EQ(LastError(), "cannot suspend through native calls/metamethods");
  sq_pop(v, 1);
  // Inside a compare function run by a native (sort), neither.
  EXPECT_EQ(Eval("(function() { try { [2, 1].sort(function(a, b) { suspendnow(); return 0 }) }"
                 " catch (e) { return e } })()"),
            "cannot suspend through native calls/metamethods");
  EXPECT_EQ(sq_getvmstate(v), SQ_VMSTATE_IDLE);
  EXPECT_EQ(sq_gettop(v), 0);
}

}  // namespace
