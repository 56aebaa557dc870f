// Containers through the C API: the stack discipline of every documented
// call pair, iteration with sq_next, deleting slots, weak references, the
// array operations, delegates, cloning, free variables and locals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "squirrel/api_fixture.h"
#include "squirrel/squirrel.h"

namespace {

using ApiContainerTest = ApiTest;

// Each pair runs with a table at 1 ({a = 1}), an array at 2 ([1, 2, 3]), a
// class at 3 and a closure at 4, and must leave the stack as it found it.
TEST_F(ApiContainerTest, EveryDocumentedCallPairLeavesTheTopUnchanged) {
  ASSERT_TRUE(Run("class K { f = 0 }\nfunction fn() { return this }"));
  // run reports whether the calls succeeded, and the stack height is checked separately, so a step
  // that succeeds but leaks an item still fails.
  struct Pair {
    const char* name;
    std::function<bool()> run;
  };
  auto ok = [](SQRESULT r) { return SQ_SUCCEEDED(r); };
  // The entries share one stack and run in this order, so later ones lean on earlier ones: newslot
  // adds k and rawset adds b, the deleteslot entries take both out again, and the next loop then
  // expects a as the sole slot. A new entry that adds a table slot must remove it again, and one
  // that changes the array must undo that, as the double reverse does. The lambdas look at the
  // stack when they are run, after it has been filled below.
  const std::vector<Pair> pairs = {
      {"newslot", [&] { sq_pushstring(v, "k", -1); sq_pushinteger(v, 5); return ok(sq_newslot(v, 1, SQFalse)); }},
      {"get+pop", [&] { sq_pushstring(v, "a", -1); bool r = ok(sq_get(v, 1)); sq_pop(v, 1); return r; }},
      {"rawget+pop", [&] { sq_pushstring(v, "a", -1); bool r = ok(sq_rawget(v, 1)); sq_pop(v, 1); return r; }},
      {"set", [&] { sq_pushstring(v, "a", -1); sq_pushinteger(v, 2); return ok(sq_set(v, 1)); }},
      {"rawset", [&] { sq_pushstring(v, "b", -1); sq_pushinteger(v, 2); return ok(sq_rawset(v, 1)); }},
      {"deleteslot", [&] { sq_pushstring(v, "b", -1); return ok(sq_deleteslot(v, 1, SQFalse)); }},
      {"deleteslot pushval+pop",
       [&] {
         sq_pushstring(v, "k", -1);
         // With pushval the deleted value takes the place of the key, so one item is still left to
         // pop.
         bool r = ok(sq_deleteslot(v, 1, SQTrue));
         sq_pop(v, 1);
         return r;
       }},
      {"rawdeleteslot pushval+pop",
       [&] {
         sq_pushstring(v, "gone", -1);
         // Deleting an absent key in the raw form succeeds and yields null as the value; the plain
         // form fails on such a key, as the next test shows.
         bool r = ok(sq_rawdeleteslot(v, 1, SQTrue)) && sq_gettype(v, -1) == OT_NULL;
         sq_pop(v, 1);
         return r;
       }},
      {"next loop",
       [&] {
         // A null iterator starts the walk. Each successful step updates it in place and pushes a
         // key and a value above it, which must be popped before the next step.
         sq_pushnull(v);
         int n = 0;
         while (SQ_SUCCEEDED(sq_next(v, 1))) {
           n++;
           sq_pop(v, 2);
         }
         // The end of the walk comes back as a failure that leaves the iterator on the stack.
         sq_pop(v, 1);
         return n == 1;
       }},
      {"arrayappend+arraypop", [&] { sq_pushinteger(v, 4); return ok(sq_arrayappend(v, 2)) && ok(sq_arraypop(v, 2, SQFalse)); }},
      {"arraypop pushval+arrayappend", [&] { return ok(sq_arraypop(v, 2, SQTrue)) && ok(sq_arrayappend(v, 2)); }},
      {"arrayinsert+arrayremove", [&] { sq_pushinteger(v, 0); return ok(sq_arrayinsert(v, 2, 0)) && ok(sq_arrayremove(v, 2, 0)); }},
      {"arrayresize+arrayreverse", [&] { return ok(sq_arrayresize(v, 2, 3)) && ok(sq_arrayreverse(v, 2)) && ok(sq_arrayreverse(v, 2)); }},
      {"weakref+getweakrefval+pop",
       [&] {
         sq_weakref(v, 1);
         bool r = ok(sq_getweakrefval(v, -1));
         // Two items to drop: the weak reference and the target that was fetched through it.
         sq_pop(v, 2);
         return r;
       }},
      {"clone+pop", [&] { bool r = ok(sq_clone(v, 2)); sq_pop(v, 1); return r; }},
      {"getdelegate+pop", [&] { bool r = ok(sq_getdelegate(v, 1)); sq_pop(v, 1); return r; }},
      {"setdelegate", [&] { sq_pushnull(v); return ok(sq_setdelegate(v, 1)); }},
      {"createinstance+getclass+pop", [&] { bool r = ok(sq_createinstance(v, 3)) && ok(sq_getclass(v, -1)); sq_pop(v, 2); return r; }},
      {"getbase+pop", [&] { bool r = ok(sq_getbase(v, 3)); sq_pop(v, 1); return r; }},
      {"getattributes+pop", [&] { sq_pushnull(v); bool r = ok(sq_getattributes(v, 3)); sq_pop(v, 1); return r; }},
      {"setattributes+pop", [&] { sq_pushnull(v); sq_pushnull(v); bool r = ok(sq_setattributes(v, 3)); sq_pop(v, 1); return r; }},
      {"bindenv+pop", [&] { sq_push(v, 1); bool r = ok(sq_bindenv(v, 4)); sq_pop(v, 1); return r; }},
      {"getfreevariable (none)", [&] { return sq_getfreevariable(v, 4, 0) == nullptr; }},
      {"newuserdata+pop", [&] { sq_newuserdata(v, 8); sq_pop(v, 1); return true; }},
      {"tostring+pop", [&] { sq_tostring(v, 2); sq_pop(v, 1); return true; }},
      {"getlasterror+pop", [&] { sq_getlasterror(v); sq_pop(v, 1); return true; }},
      {"newtable+clear+pop", [&] { sq_newtable(v); bool r = ok(sq_clear(v, -1)); sq_pop(v, 1); return r; }},
      {"call closure+pop", [&] { sq_push(v, 4); sq_push(v, 1); bool r = ok(sq_call(v, 1, SQTrue, SQFalse)); sq_pop(v, 2); return r; }},
  };
  // Builds the four fixed items. The order of the pushes sets the absolute indices 1 to 4 that the
  // lambdas use.
  sq_newtable(v);
  sq_pushstring(v, "a", -1);
  sq_pushinteger(v, 1);
  sq_newslot(v, -3, SQFalse);
  sq_newarray(v, 0);
  for (SQInteger i = 1; i <= 3; i++) {
    sq_pushinteger(v, i);
    sq_arrayappend(v, -2);
  }
  PushGlobal("K");
  PushGlobal("fn");
  ASSERT_EQ(sq_gettop(v), 4);
  for (const Pair& p : pairs) {
    EXPECT_TRUE(p.run()) << p.name;
    // The top is not reset between entries, so a leak in one can also make the entries after it
    // fail; look at the first name reported.
    EXPECT_EQ(sq_gettop(v), 4) << p.name;
  }
  // Equal heights would not reveal changed contents, so the sizes confirm that the entries undid
  // each other: three array elements, and a alone in the table.
  EXPECT_EQ(sq_getsize(v, 2), 3);
  EXPECT_EQ(sq_getsize(v, 1), 1);
}

// Failures leave what 2.2 leaves: sq_set keeps key and value, sq_deleteslot
// and sq_getattributes keep the key, sq_get and sq_rawget pop it.
TEST_F(ApiContainerTest, FailedCallsLeaveTheDocumentedItemsOnTheStack) {
  // left counts the items a failed call leaves above the two fixed ones. For set, the key and the
  // null value both stay, so the top is 2 + 2 = 4; for get the key is gone and the top is 2.
  struct Failure {
    const char* name;
    std::function<SQRESULT()> run;
    SQInteger left;
  };
  sq_newtable(v);
  // The integer at index 2 stands in as the wrong kind of object for clone, next, deleteslot and
  // getweakrefval.
  sq_pushinteger(v, 7);
  const std::vector<Failure> failures = {
      {"get", [&] { sq_pushstring(v, "no", -1); return sq_get(v, 1); }, 0},
      {"rawget", [&] { sq_pushstring(v, "no", -1); return sq_rawget(v, 1); }, 0},
      {"set", [&] { sq_pushstring(v, "no", -1); sq_pushnull(v); return sq_set(v, 1); }, 2},
      {"deleteslot", [&] { sq_pushstring(v, "no", -1); return sq_deleteslot(v, 1, SQTrue); }, 1},
      {"deleteslot null key", [&] { sq_pushnull(v); return sq_deleteslot(v, 1, SQFalse); }, 1},
      {"deleteslot on an integer", [&] { sq_pushstring(v, "k", -1); return sq_deleteslot(v, 2, SQFalse); }, 1},
      {"setdelegate non-table", [&] { sq_pushinteger(v, 1); return sq_setdelegate(v, 1); }, 1},
      {"arrayinsert on a table", [&] { sq_pushinteger(v, 1); return sq_arrayinsert(v, 1, 0); }, 1},
      {"clone integer", [&] { return sq_clone(v, 2); }, 0},
      {"getweakrefval integer", [&] { return sq_getweakrefval(v, 2); }, 0},
      {"next on an integer", [&] { sq_pushnull(v); return sq_next(v, 2); }, 1},
  };
  for (const Failure& f : failures) {
    EXPECT_TRUE(SQ_FAILED(f.run())) << f.name;
    EXPECT_EQ(sq_gettop(v), 2 + f.left) << f.name;
    // Cuts off the leftovers so that each case starts from the same two items, even after a wrong
    // height.
    sq_settop(v, 2);
  }
}

// Keys and values seen through sq_next, as "k=v " text.
std::string Iterate(HSQUIRRELVM v, SQInteger idx) {
  std::string out;
  sq_pushnull(v);
  // The iterator now lies above the container, so a relative index must reach one further down: -1
  // becomes -2. An absolute index is unaffected. The same offset holds on every round because key
  // and value are popped at the end of each.
  while (SQ_SUCCEEDED(sq_next(v, idx < 0 ? idx - 1 : idx))) {
    // The key is at -2 and the value at -1. The text that sq_tostring pushes is popped within the
    // round, otherwise -1 would no longer be the value.
    for (SQInteger i : {-2, -1}) {
      sq_tostring(v, i);
      const SQChar* s = "";
      sq_getstring(v, -1, &s);
      out += s;
      out += i == -2 ? "=" : " ";
      sq_pop(v, 1);
    }
    sq_pop(v, 2);
  }
  sq_pop(v, 1);
  return out;
}

// Takes the script's own foreach as the reference: Order builds the same "k=v " text that Iterate
// builds through sq_next, and the two must match. For seq, _nexti hands out 0, 1, 2 and then null,
// and _get multiplies by ten, which gives "0=0 1=10 2=20 ".
TEST_F(ApiContainerTest, NextWalksEachContainerInForeachOrder) {
  ASSERT_TRUE(Run(R"sq(
    t <- { alpha = 1, beta = 2, gamma = 3, [10] = 4, delta = 5 }
    a <- ["x", "y"]
    class C { p = 1; function q() {} }
    class Seq { n = 3; function _nexti(prev) { local i = prev == null ? 0 : prev + 1; return i < n ? i : null }
                function _get(k) { return k * 10 } }
    seq <- Seq()
    function g() { yield 1 }
    function Order(o) { local s = ""; foreach (k, v in o) s += k + "=" + v + " "; return s }
  )sq"));
  for (const char* name : {"t", "a", "seq"}) {
    PushGlobal(name);
    EXPECT_EQ(Iterate(v, -1), Eval(std::string("Order(") + name + ")")) << name;
    sq_pop(v, 1);
  }
  PushGlobal("a");
  // A literal expectation as well, since the comparison above would also pass if both walks were
  // wrong in the same way.
  EXPECT_EQ(Iterate(v, -1), "0=x 1=y ");
  sq_pop(v, 1);
  PushGlobal("C");
  // The class is the lone item, so index 1 is the same slot as -1 and takes the absolute branch of
  // Iterate. The members are searched for one by one, which keeps their order out of the test.
  std::string members = Iterate(v, 1);
  EXPECT_NE(members.find("p=1 "), std::string::npos);
  EXPECT_NE(members.find("q=(function"), std::string::npos);
  sq_pop(v, 1);

  // Generators are refused; the null iterator stays for the caller to pop.
  ASSERT_TRUE(Run("gen <- g()"));
  PushGlobal("gen");
  sq_pushnull(v);
  EXPECT_TRUE(SQ_FAILED(sq_next(v, -2)));
  EXPECT_EQ(LastError(), "cannot iterate a generator");
  sq_pop(v, 2);
  EXPECT_EQ(sq_gettop(v), 0);
}

SQInteger g_delslot_calls = 0;
// Returning 1 makes the string on top the result of the metamethod. It differs from the stored
// value 3, so the test can tell which of the two sq_deleteslot handed back.
SQInteger CountDelSlot(HSQUIRRELVM v) {
  g_delslot_calls++;
  sq_pushstring(v, "from _delslot", -1);
  return 1;
}

TEST_F(ApiContainerTest, DeleteSlotRemovesTableSlotsAndRefusesClasses) {
  ASSERT_TRUE(Run("t <- { a = 1, b = 2 }\nclass C { m = 1 }"));
  PushGlobal("t");
  sq_pushstring(v, "a", -1);
  // The key on top is replaced by the old value, so t is still directly beneath it.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(v, -2, SQTrue)));
  SQInteger old = 0;
  sq_getinteger(v, -1, &old);
  EXPECT_EQ(old, 1);
  sq_pop(v, 1);
  EXPECT_EQ(Eval("\"a\" in t"), "false");

  sq_pushstring(v, "a", -1);
  // The slot is already gone, and the refused key has to be popped by the caller.
  EXPECT_TRUE(SQ_FAILED(sq_deleteslot(v, -2, SQFalse)));
  EXPECT_EQ(LastError(), "the index 'a' does not exist");
  sq_pop(v, 1);
  sq_pushstring(v, "a", -1);
  // The raw form accepts the same absent key and consumes it, so nothing is popped here.
  EXPECT_TRUE(SQ_SUCCEEDED(sq_rawdeleteslot(v, -2, SQFalse)));
  sq_pushstring(v, "b", -1);
  EXPECT_TRUE(SQ_SUCCEEDED(sq_rawdeleteslot(v, -2, SQFalse)));
  EXPECT_EQ(sq_getsize(v, -1), 0);

  // A delegate's _delslot takes over: its result is the value, nothing is removed.
  g_delslot_calls = 0;
  sq_pushstring(v, "c", -1);
  sq_pushinteger(v, 3);
  sq_newslot(v, -3, SQFalse);
  sq_newtable(v);
  sq_pushstring(v, "_delslot", -1);
  sq_newclosure(v, CountDelSlot, 0);
  sq_newslot(v, -3, SQFalse);
  // Takes the delegate table off the stack, which leaves t on top again.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setdelegate(v, -2)));
  sq_pushstring(v, "c", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(v, -2, SQTrue)));
  const SQChar* s = "";
  sq_getstring(v, -1, &s);
  EXPECT_STREQ(s, "from _delslot");
  EXPECT_EQ(g_delslot_calls, 1);
  EXPECT_EQ(Eval("t.c"), "3");
  // The raw form skips the metamethod.
  sq_pushstring(v, "c", -1);
  // The string from _delslot is still on the stack between t and the key, hence -3 instead of -2.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_rawdeleteslot(v, -3, SQFalse)));
  EXPECT_EQ(g_delslot_calls, 1);
  EXPECT_EQ(Eval("t.rawin(\"c\")"), "false");
  sq_pop(v, 2);

  // Class members cannot be deleted; the key stays and the member too.
  PushGlobal("C");
  sq_pushstring(v, "m", -1);
  EXPECT_TRUE(SQ_FAILED(sq_deleteslot(v, -2, SQFalse)));
  EXPECT_EQ(sq_gettop(v), 2);
  sq_pop(v, 2);
  EXPECT_EQ(Eval("C.m"), "1");
}

TEST_F(ApiContainerTest, WeakReferencesFollowTheirTargetUntilItDies) {
  ASSERT_TRUE(Run("held <- { n = 7 }"));
  PushGlobal("held");
  sq_weakref(v, -1);
  EXPECT_EQ(sq_gettype(v, -1), OT_WEAKREF);
  // Drops the table and keeps the weak reference, which moves down to its place on top.
  sq_remove(v, -2);
  SetGlobal("w");  // a weak reference in a table slot reads as its target
  EXPECT_EQ(Eval("w.n"), "7");
  PushGlobal("held");
  sq_weakref(v, -1);
  // Taken with both the table and its weak reference on the stack. Removing the table and then
  // pushing the fetched value comes back to this height.
  SQInteger top = sq_gettop(v);
  // The root slot goes first; the copy on the stack still keeps the table alive at this point.
  ASSERT_TRUE(Run("delete held"));
  sq_remove(v, -2);  // the last strong reference
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
  EXPECT_EQ(sq_gettype(v, -1), OT_NULL);
  EXPECT_EQ(sq_gettop(v), top);
  // The slot w was never touched, yet it now reads as null because its target is gone.
  EXPECT_EQ(Eval("w"), "(null : 0x00000000)");
  sq_pop(v, 2);

  // Values that are not reference counted are their own weak reference.
  sq_pushinteger(v, 12);
  sq_weakref(v, -1);
  EXPECT_EQ(sq_gettype(v, -1), OT_INTEGER);
  EXPECT_TRUE(SQ_FAILED(sq_getweakrefval(v, -1)));
  // The integer and its copy; the failed sq_getweakrefval pushed nothing.
  sq_pop(v, 2);
}

TEST_F(ApiContainerTest, ArrayOperationsAndTheirRangeErrors) {
  ASSERT_TRUE(Run("arr <- [1, 2, 3]"));
  PushGlobal("arr");
  sq_pushstring(v, "z", -1);
  // An insert position equal to the size is allowed. The array then goes from [1, 2, 3, z] to [a,
  // 1, 2, 3, z], loses the 2 at index 2, and is reversed to [z, 3, 1, a].
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayinsert(v, -2, 3)));  // at the end
  sq_pushstring(v, "a", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayinsert(v, -2, 0)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayremove(v, -1, 2)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayreverse(v, -1)));
  std::string joined = Eval("(function() { local s = \"\"; foreach (x in arr) s += x; return s })()");
  EXPECT_EQ(joined, "z31a");
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arraypop(v, -1, SQTrue)));
  const SQChar* s = "";
  sq_getstring(v, -1, &s);
  EXPECT_STREQ(s, "a");
  sq_pop(v, 1);
  // Growing from three elements to five fills the new places with null.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayresize(v, -1, 5)));
  EXPECT_EQ(Eval("arr.len() + \" \" + arr[4]"), "5 (null : 0x00000000)");

  // These run against the five elements left above, so 6 is the first refused insert position and
  // 5 the first refused remove position. The last case empties the array and has to stay last.
  struct Case {
    const char* name;
    std::function<SQRESULT()> run;
    const char* error;
  } cases[] = {
      {"insert past the end", [&] { sq_pushinteger(v, 0); return sq_arrayinsert(v, 1, 6); }, "index out of range"},
      {"insert before 0", [&] { sq_pushinteger(v, 0); return sq_arrayinsert(v, 1, -1); }, "index out of range"},
      {"remove at size", [&] { return sq_arrayremove(v, 1, 5); }, "index out of range"},
      {"negative size", [&] { return sq_arrayresize(v, 1, -1); }, "negative size"},
      {"pop an empty array", [&] { sq_arrayresize(v, 1, 0); return sq_arraypop(v, 1, SQTrue); }, "empty array"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SQ_FAILED(c.run())) << c.name;
    // A range error consumes the value to insert, so just the array remains. This differs from
    // sq_arrayinsert on a non-array, which leaves the value in place.
    EXPECT_EQ(sq_gettop(v), 1) << c.name;
    EXPECT_EQ(LastError(), c.error) << c.name;
  }
  sq_pop(v, 1);
}

TEST_F(ApiContainerTest, DelegatesAndClones) {
  ASSERT_TRUE(Run(R"sq(
    base <- { greet = "hi" }
    t <- { own = 1 }
    class P { x = 1; copies = 0; function _cloned(o) { copies = o.copies + 1 } }
    p <- P()
  )sq"));
  PushGlobal("t");
  PushGlobal("base");
  // Pops base and makes it the delegate of t, so greet is found there although t has no such slot.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setdelegate(v, -2)));
  EXPECT_EQ(Eval("t.greet"), "hi");
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getdelegate(v, -1)));
  // A delegate chain may not loop back.
  sq_push(v, -2);
  // The copy of t on top is offered as delegate of base, which already serves t. The refusal
  // leaves it in place: t, base and t make three items.
  EXPECT_TRUE(SQ_FAILED(sq_setdelegate(v, -2)));
  EXPECT_EQ(LastError(), "delegate cycle detected");
  EXPECT_EQ(sq_gettop(v), 3);
  sq_pop(v, 2);

  ASSERT_TRUE(SQ_SUCCEEDED(sq_clone(v, -1)));
  SetGlobal("t2");
  // The clone copies the slot own and keeps the delegate, but it is a different table from t.
  EXPECT_EQ(Eval("t2.greet + t2.own + (t2 != t)"), "hi1true");
  sq_pop(v, 1);

  PushGlobal("p");
  ASSERT_TRUE(SQ_SUCCEEDED(sq_clone(v, -1)));
  SetGlobal("p2");
  sq_pop(v, 1);
  // _cloned runs on the new instance with the original as its argument, so the clone gets 0 + 1
  // while p keeps 0.
  EXPECT_EQ(Eval("p2.copies + \" \" + p.copies"), "1 0");
  EXPECT_EQ(sq_gettop(v), 0);
}

std::string g_seen_locals;
SQInteger DescribeCallerLocals(HSQUIRRELVM v) {
  g_seen_locals.clear();
  SQFunctionInfo fi;
  // Level 0 is this native function itself, level 1 the script function that called it. If level 0
  // answered, the extra text would break the exact comparison in the test.
  if (sq_getlocal(v, 0, 0) != nullptr || SQ_SUCCEEDED(sq_getfunctioninfo(v, 0, &fi)))
    g_seen_locals = "native frame has locals ";
  if (SQ_SUCCEEDED(sq_getfunctioninfo(v, 1, &fi))) g_seen_locals += std::string(fi.name) + "@" + fi.source + ": ";
  for (SQUnsignedInteger i = 0;; i++) {
    // Returns the name and pushes the value, or returns null and pushes nothing once i is past the
    // last local.
    const SQChar* name = sq_getlocal(v, 1, i);
    if (!name) break;
    sq_tostring(v, -1);
    const SQChar* s = "";
    sq_getstring(v, -1, &s);
    // The value of this is left out, since the text of a table holds an address that changes
    // between runs.
    g_seen_locals += std::string(name) + (std::string(name) == "this" ? "" : "=" + std::string(s)) + " ";
    // The text and the local's value.
    sq_pop(v, 2);
  }
  return 0;
}

TEST_F(ApiContainerTest, FreeVariablesLocalsAndBoundEnvironments) {
  SetGlobalNative("probe", DescribeCallerLocals, 0);
  ASSERT_TRUE(Run(R"sq(
    local x = 2, y = 3
    f <- function(a) : (x, y) { local b = a + 1; probe(); return a * x + y + b }
    who <- function() { return this.name }
  )sq"));
  // 10 * 2 + 3 + 11 = 34, with b = 11.
  EXPECT_EQ(Eval("f(10)"), "34");
  // An anonymous function has no name. Free variables, then the live
  // locals, the latest declared first.
  EXPECT_EQ(g_seen_locals, "unknown@test: x=2 y=3 b=11 a=10 this ");

  PushGlobal("f");
  // Index 1 is the second captured variable, y; index 2 is already past the end.
  const SQChar* name = sq_getfreevariable(v, -1, 1);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "y");
  SQInteger y = 0;
  sq_getinteger(v, -1, &y);
  EXPECT_EQ(y, 3);
  sq_pop(v, 1);
  EXPECT_EQ(sq_getfreevariable(v, -1, 2), nullptr);
  sq_pushinteger(v, 100);
  // Pops the 100 and stores it in the closure itself, so later calls see it: 20 + 100 + 11 = 131.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setfreevariable(v, -2, 1)));
  sq_pushinteger(v, 1);
  EXPECT_TRUE(SQ_FAILED(sq_setfreevariable(v, -2, 2)));
  EXPECT_EQ(LastError(), "invalid free var index");
  // The value refused by the failed call, and f.
  sq_pop(v, 2);
  EXPECT_EQ(Eval("f(10)"), "131");

  // A bound environment is `this`, held weakly.
  PushGlobal("who");
  sq_newtable(v);
  sq_pushstring(v, "name", -1);
  sq_pushstring(v, "env", -1);
  sq_newslot(v, -3, SQFalse);
  sq_push(v, -1);
  // The root slot keeps the table alive. The binding alone would not, and the table would die once
  // it left the stack.
  SetGlobal("envtable");
  ASSERT_TRUE(SQ_SUCCEEDED(sq_bindenv(v, -2)));
  SetGlobal("bound");
  sq_pop(v, 1);
  // The environment passed to call is ignored in favour of the bound one.
  EXPECT_EQ(Eval("bound.call({ name = \"other\" })"), "env");
  sq_pushinteger(v, 1);
  PushGlobal("who");
  sq_pushinteger(v, 2);
  EXPECT_TRUE(SQ_FAILED(sq_bindenv(v, -2)));
  EXPECT_EQ(LastError(), "invalid environment");
  // Now the object to bind is the integer 1 at -3, which is not a closure. Both failures leave all
  // three items.
  EXPECT_TRUE(SQ_FAILED(sq_bindenv(v, -3)));
  sq_pop(v, 3);
  EXPECT_EQ(sq_gettop(v), 0);
}

}  // namespace
