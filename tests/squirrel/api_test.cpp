// The C API as the host uses it: calls by name, natives with free
// variables and parameter checks, error reporting, the instruction budget
// and references that outlive the stack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "squirrel/api_fixture.h"
#include "squirrel/squirrel.h"

namespace {

TEST_F(ApiTest, CallsScriptFunctionByNameAndKeepsStackHeight) {
  ASSERT_TRUE(Run("function add(a, b) { return a * 10 + b }"));
  SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  sq_pushstring(v, "add", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
  sq_pushroottable(v);
  sq_pushinteger(v, 4);
  sq_pushinteger(v, 2);
  // The count of 3 includes the root table passed as this. The call removes the arguments and
  // pushes 4 * 10 + 2 = 42, but leaves the closure, so root, closure and result are popped.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 3, SQTrue, SQTrue)));
  SQInteger r = 0;
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &r)));
  EXPECT_EQ(r, 42);
  sq_pop(v, 3);
  EXPECT_EQ(sq_gettop(v), top);
}

TEST_F(ApiTest, ExplicitEnvironmentResolvesOwnSlotsThenRoot) {
  ASSERT_TRUE(Run("base <- 100\nfunction Update() { return frame + base }"));
  sq_pushroottable(v);
  sq_pushstring(v, "Update", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
  sq_newtable(v);
  sq_pushstring(v, "frame", -1);
  sq_pushinteger(v, 7);
  sq_newslot(v, -3, SQFalse);
  // The new table is this for the call: frame comes from it and base from the root table, 7 + 100
  // = 107.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse)));
  SQInteger r = 0;
  sq_getinteger(v, -1, &r);
  EXPECT_EQ(r, 107);
  sq_pop(v, 3);
  EXPECT_EQ(sq_gettop(v), 0);
}

SQInteger ScaledSum(HSQUIRRELVM v) {
  // this, a, b, then the free variable above the arguments.
  SQInteger a, b, scale;
  sq_getinteger(v, 2, &a);
  sq_getinteger(v, 3, &b);
  // With this at 1, a at 2 and b at 3, the single free variable sits at 4, the top. It has to be
  // read before anything is pushed.
  sq_getinteger(v, sq_gettop(v), &scale);
  sq_pushinteger(v, (a + b) * scale);
  return 1;
}

TEST_F(ApiTest, NativeSeesFreeVariableAboveArgumentsAndChecksTypes) {
  sq_pushroottable(v);
  sq_pushstring(v, "scaled", -1);
  sq_pushinteger(v, 3);
  sq_newclosure(v, ScaledSum, 1);
  // The count of 3 includes this. The mask accepts anything as this and asks for integers in the
  // two places after it.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setparamscheck(v, 3, ".ii")));
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
  ASSERT_TRUE(Run("r <- scaled(1, 2)"));
  // (1 + 2) * 3 = 9. A mismatch throws, which makes Run return false.
  ASSERT_TRUE(Run("if (r != 9) throw \"bad\""));
  EXPECT_FALSE(Run("scaled(1, \"x\")"));
  EXPECT_EQ(LastError(), "parameter 2 has an invalid type 'string' ; expected: 'integer'");
  EXPECT_FALSE(Run("scaled(1)"));
  EXPECT_EQ(LastError(), "wrong number of parameters");
}

struct CompileErrorSeen {
  std::string desc;
  SQInteger line = 0;
  SQInteger column = 0;
} g_compile_error;

// Copies the text into a std::string, so the record does not depend on how long the compiler's
// message lives.
void OnCompileError(HSQUIRRELVM, const SQChar* desc, const SQChar*, SQInteger line, SQInteger column) {
  g_compile_error = {desc, line, column};
}

TEST_F(ApiTest, CompileErrorsReportLineAndColumn) {
  sq_setcompilererrorhandler(v, OnCompileError);
  // The operand of + is missing: the next token is the bracket on the third line, so the error is
  // reported there and not on the line of the operator.
  const char* src = "local a = 1\nlocal b = a +\n  ] 2\n";
  // The last argument lets the error reach the handler. A failed compile pushes no closure, so the
  // stack is still empty afterwards.
  EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, src, (SQInteger)strlen(src), "bad", SQTrue)));
  EXPECT_EQ(g_compile_error.desc, "expression expected");
  EXPECT_EQ(g_compile_error.line, 3);
  EXPECT_EQ(g_compile_error.column, 4);
  EXPECT_EQ(LastError(), "expression expected");
  EXPECT_EQ(sq_gettop(v), 0);
}

int g_handler_calls = 0;
SQInteger CountingHandler(HSQUIRRELVM) {
  g_handler_calls++;
  return 0;
}

TEST_F(ApiTest, RuntimeErrorFailsTheCallAndReachesTheHandlerOnce) {
  g_handler_calls = 0;
  sq_newclosure(v, CountingHandler, 0);
  sq_seterrorhandler(v);
  // The error unwinds through f and the main script, two frames, yet the handler must hear of it
  // once. SQTrue is needed for it to be called at all.
  EXPECT_FALSE(Run("function f() { return {}.missing } f()", SQTrue));
  EXPECT_EQ(g_handler_calls, 1);
  EXPECT_EQ(LastError(), "the index 'missing' does not exist");
  // The VM stays usable after the failure.
  EXPECT_TRUE(Run("x <- 1"));
}

// With no extra arguments the error is the same whatever the key, even if the function declares
// them; in f(a, ...) the single argument goes to a. Range and key type matter once there is an
// extra one. A float index is accepted, here with two extras.
TEST_F(ApiTest, VargvAnswersOnlyTheExtraArgumentsOfTheCall) {
  const struct {
    const char* script;
    const char* error;  // nullptr: the call succeeds
  } cases[] = {
      {"function f(...) { return vargv[0] } f()", "the function doesn't have var args"},
      {"function f(...) { return vargv[\"k\"] } f()", "the function doesn't have var args"},
      {"function f(a, ...) { return vargv[0] } f(1)", "the function doesn't have var args"},
      {"function f(a) { return vargv[0] } f(1)", "the function doesn't have var args"},
      {"function f(...) { return vargv[1] } f(1)", "vargv index out of range"},
      {"function f(...) { return vargv[-1] } f(1)", "vargv index out of range"},
      {"function f(...) { return vargv[\"k\"] } f(1)", "indexing 'vargv' with string"},
      {"function f(...) { return vargv[1.5] } f(1, 2)", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.script), c.error == nullptr) << c.script;
    if (c.error) {
      EXPECT_EQ(LastError(), c.error) << c.script;
    }
  }
}

TEST_F(ApiTest, InstructionLimitStopsRunawayLoopsOnly) {
  sq_setinstructionlimit(v, 100000);
  EXPECT_FALSE(Run("while (true) {}"));
  EXPECT_EQ(LastError(), "instruction limit exceeded");
  // Endless calls in return position end with the budget error too, not with one about the stack.
  EXPECT_FALSE(Run("function r() { return r() } r()"));
  EXPECT_EQ(LastError(), "instruction limit exceeded");
  // Succeeds although the runs before it used up their budget, so the count starts afresh for a
  // new call from the host.
  EXPECT_TRUE(Run("local s = 0; for (local i = 0; i < 1000; i++) s += i"));
  // Joining text counts by its length: a string grown to megabytes and
  // copied again and again within a few counted jumps runs out too.
  EXPECT_FALSE(Run("local s = \"x\"; for (local i = 0; i < 24; i++) s += s; while (true) { local t = s + \"y\"; }"));
  EXPECT_EQ(LastError(), "instruction limit exceeded");
  // The other side of that rule: 500 joins end at 4390 characters and copy over a million in
  // total, and such ordinary text building must still fit.
  EXPECT_TRUE(Run("local s = \"\"; for (local i = 0; i < 500; i++) s += \"line \" + i + \"\\n\";"));
}

TEST_F(ApiTest, AddRefKeepsObjectAlivePastPop) {
  ASSERT_TRUE(Run("held <- {}\nweak <- held.weakref()"));
  sq_pushroottable(v);
  sq_pushstring(v, "held", -1);
  sq_get(v, -2);
  HSQOBJECT obj;
  // The copied handle does not hold a reference by itself; sq_addref must come before the pop and
  // the delete, or the table would die with them.
  sq_getstackobj(v, -1, &obj);
  sq_addref(v, &obj);
  sq_pop(v, 2);
  ASSERT_TRUE(Run("delete held"));
  EXPECT_TRUE(Run("if (weak == null) throw \"dead too early\""));
  // True means that this was the last reference, after which the weak slot reads as null.
  EXPECT_TRUE(sq_release(v, &obj));
  EXPECT_TRUE(Run("if (weak != null) throw \"still alive\""));
}

TEST_F(ApiTest, CollectorFreesCyclesAndCountsThem) {
  ASSERT_TRUE(Run("local a = {}\nlocal b = { a = a }\na.b <- b\nclass C { me = null }\nlocal c = C()\nc.me = c"));
  // The two tables and the instance make three objects that nothing but their own cycles refers to
  // once the script's locals are gone. The second pass must find nothing left.
  EXPECT_GE(sq_collectgarbage(v), 3);
  EXPECT_EQ(sq_collectgarbage(v), 0);
}

}  // namespace
