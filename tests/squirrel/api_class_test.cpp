// Classes, instances and userdata made from C: user pointers and type tags,
// release hooks, references that outlive the stack, per-instance user data,
// attributes, and what a script sees when a bound class's `_get`/`_set`
// refuses a member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squirrel/api_fixture.h"
#include "squirrel/squirrel.h"

namespace {

int g_tag_a, g_tag_c;  // addresses used as type tags

struct HookCall {
  SQUserPointer p;
  SQInteger size;
};
std::vector<HookCall> g_hook_calls;

SQInteger RecordingHook(SQUserPointer p, SQInteger size) {
  g_hook_calls.push_back({p, size});
  return 0;
}

class ApiClassTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    g_hook_calls.clear();
  }
  // Pushes a new class; with a base, the base is popped first.
  void NewClass(SQUserPointer tag, bool hasbase = false) {
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newclass(v, hasbase ? SQTrue : SQFalse)));
    if (tag) {
      ASSERT_TRUE(SQ_SUCCEEDED(sq_settypetag(v, -1, tag)));
    }
  }
  // Pushes an instance of the class on top with a user pointer and the
  // recording release hook.
  void NewHookedInstance(SQUserPointer up) {
    ASSERT_TRUE(SQ_SUCCEEDED(sq_createinstance(v, -1)));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_setinstanceup(v, -1, up)));
    sq_setreleasehook(v, -1, RecordingHook);
  }
};

TEST_F(ApiClassTest, TypeTagsFollowTheBaseChainAndRefuseOtherClasses) {
  SQInteger top = sq_gettop(v);
  NewClass(&g_tag_a);     // A
  sq_push(v, -1);
  NewClass(nullptr, true);  // B extends A, no tag of its own
  NewClass(&g_tag_c);     // C, unrelated
  int payload = 0;
  ASSERT_TRUE(SQ_SUCCEEDED(sq_createinstance(v, -2)));  // instance of B
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setinstanceup(v, -1, &payload)));
  EXPECT_EQ(sq_gettop(v), top + 4);

  SQUserPointer up = nullptr;
  EXPECT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &up, &g_tag_a)));
  EXPECT_EQ(up, &payload);
  up = nullptr;
  EXPECT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &up, nullptr)));
  EXPECT_EQ(up, &payload);
  up = nullptr;
  EXPECT_TRUE(SQ_FAILED(sq_getinstanceup(v, -1, &up, &g_tag_c)));
  EXPECT_EQ(up, nullptr) << "a refused instance must not hand out its pointer";
  EXPECT_EQ(LastError(), "invalid type tag");
  EXPECT_TRUE(SQ_FAILED(sq_getinstanceup(v, -2, &up, &g_tag_a)));
  EXPECT_EQ(LastError(), "the object is not a class instance");

  // The tag belongs to the class that set it; B's instance answers B's.
  SQUserPointer tag = &payload;
  EXPECT_TRUE(SQ_SUCCEEDED(sq_gettypetag(v, -1, &tag)));
  EXPECT_EQ(tag, nullptr);
  EXPECT_TRUE(SQ_SUCCEEDED(sq_gettypetag(v, -4, &tag)));
  EXPECT_EQ(tag, &g_tag_a);
  HSQOBJECT c;
  sq_getstackobj(v, -2, &c);
  EXPECT_TRUE(SQ_SUCCEEDED(sq_getobjtypetag(&c, &tag)));
  EXPECT_EQ(tag, &g_tag_c);
  sq_pushinteger(v, 1);
  EXPECT_TRUE(SQ_FAILED(sq_gettypetag(v, -1, &tag)));
  EXPECT_TRUE(SQ_FAILED(sq_settypetag(v, -1, &g_tag_a)));
  sq_pop(v, 1);

  // instanceof: instance on top, class below; wrong types answer false.
  sq_push(v, -4);  // A
  sq_push(v, -2);  // the instance
  EXPECT_EQ(sq_instanceof(v), SQTrue);
  sq_pop(v, 2);
  EXPECT_EQ(sq_instanceof(v), SQFalse);  // C below the instance
  sq_pushinteger(v, 3);
  EXPECT_EQ(sq_instanceof(v), SQFalse);
  EXPECT_EQ(LastError(), "invalid param type");
  sq_pop(v, 1);

  // The class of the instance, and the chain of bases.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getclass(v, -1)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getbase(v, -1)));
  HSQOBJECT base, a;
  sq_getstackobj(v, -1, &base);
  sq_getstackobj(v, top + 1, &a);
  EXPECT_EQ(base._unVal.pClass, a._unVal.pClass);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getbase(v, -1)));
  EXPECT_EQ(sq_gettype(v, -1), OT_NULL);
  EXPECT_TRUE(SQ_FAILED(sq_getclass(v, -1)));
  sq_settop(v, top);
}

TEST_F(ApiClassTest, ReleaseHooksRunOnceWithTheirObject) {
  int marker = 0;
  // An instance: its user pointer and 0, when the last reference goes.
  NewClass(&g_tag_a);
  NewHookedInstance(&marker);
  sq_pop(v, 1);
  ASSERT_EQ(g_hook_calls.size(), 1u);
  EXPECT_EQ(g_hook_calls[0].p, &marker);
  EXPECT_EQ(g_hook_calls[0].size, 0);

  // A class: its type tag, once the class and its instances are gone.
  sq_setreleasehook(v, -1, RecordingHook);
  sq_pop(v, 1);
  ASSERT_EQ(g_hook_calls.size(), 2u);
  EXPECT_EQ(g_hook_calls[1].p, &g_tag_a);

  // A userdata: its block and size.
  SQUserPointer block = sq_newuserdata(v, 24);
  static_cast<unsigned char*>(block)[23] = 7;
  sq_setreleasehook(v, -1, RecordingHook);
  SQUserPointer got = nullptr;
  SQUserPointer tag = &marker;
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getuserdata(v, -1, &got, &tag)));
  EXPECT_EQ(got, block);
  EXPECT_EQ(tag, nullptr);
  EXPECT_EQ(sq_getsize(v, -1), 24);
  sq_pop(v, 1);
  ASSERT_EQ(g_hook_calls.size(), 3u);
  EXPECT_EQ(g_hook_calls[2].p, block);
  EXPECT_EQ(g_hook_calls[2].size, 24);

  // An instance in a reference cycle dies in the collector, once, and is
  // not released again when the VM closes.
  g_hook_calls.clear();
  NewClass(nullptr);
  sq_pushstring(v, "other", -1);
  sq_pushnull(v);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
  NewHookedInstance(&marker);
  sq_remove(v, -2);
  sq_newtable(v);
  sq_pushstring(v, "owner", -1);
  sq_push(v, -3);
  sq_newslot(v, -3, SQFalse);
  sq_pushstring(v, "other", -1);
  sq_push(v, -2);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_set(v, -4)));
  sq_pop(v, 2);
  EXPECT_TRUE(g_hook_calls.empty());
  EXPECT_GE(sq_collectgarbage(v), 2);
  EXPECT_EQ(g_hook_calls.size(), 1u);

  // An instance still held by the root table dies with the VM, once.
  NewClass(nullptr);
  NewHookedInstance(&marker);
  SetGlobal("keep");
  sq_pop(v, 1);
  sq_close(v);
  v = nullptr;
  EXPECT_EQ(g_hook_calls.size(), 2u);
}

TEST_F(ApiClassTest, AddedReferencesKeepObjectsAlivePastPop) {
  int marker = 0;
  NewClass(&g_tag_a);
  NewHookedInstance(&marker);
  HSQOBJECT inst;
  sq_getstackobj(v, -1, &inst);
  sq_addref(v, &inst);
  sq_addref(v, &inst);
  EXPECT_EQ(sq_getrefcount(v, &inst), 2u);
  sq_pop(v, 2);
  EXPECT_EQ(sq_gettop(v), 0);
  sq_collectgarbage(v);
  EXPECT_TRUE(g_hook_calls.empty());

  // Still a working instance of its class.
  sq_pushobject(v, inst);
  SQUserPointer up = nullptr;
  EXPECT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &up, &g_tag_a)));
  EXPECT_EQ(up, &marker);
  sq_pop(v, 1);

  EXPECT_FALSE(sq_release(v, &inst));
  EXPECT_TRUE(g_hook_calls.empty());
  EXPECT_TRUE(sq_release(v, &inst));
  EXPECT_EQ(g_hook_calls.size(), 1u);
  HSQOBJECT none;
  sq_resetobject(&none);
  EXPECT_EQ(sq_getrefcount(v, &none), 0u);
}

TEST_F(ApiClassTest, ClassUserDataSizeGivesEachInstanceItsOwnBlockUntilLocked) {
  NewClass(nullptr);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setclassudsize(v, -1, 32)));
  SQUserPointer first = nullptr, second = nullptr;
  ASSERT_TRUE(SQ_SUCCEEDED(sq_createinstance(v, -1)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &first, nullptr)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_createinstance(v, -2)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &second, nullptr)));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  static_cast<unsigned char*>(first)[31] = 1;
  static_cast<unsigned char*>(second)[31] = 2;
  EXPECT_EQ(static_cast<unsigned char*>(first)[31], 1);
  EXPECT_TRUE(SQ_FAILED(sq_setclassudsize(v, -3, 8)));
  EXPECT_EQ(LastError(), "the class is locked");
  sq_pop(v, 3);
}

TEST_F(ApiClassTest, AttributesOfClassAndMembers) {
  ASSERT_TRUE(Run("class K </ kind = \"k\" /> { </ weight = 3 /> m = 1; n = 2 }"));
  PushGlobal("K");
  SQInteger top = sq_gettop(v);
  sq_pushnull(v);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_getattributes(v, -2)));
  EXPECT_EQ(sq_gettop(v), top + 1);
  EXPECT_EQ(sq_gettype(v, -1), OT_TABLE);
  sq_pop(v, 1);

  sq_pushstring(v, "n", -1);
  sq_pushinteger(v, 9);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_setattributes(v, -3)));
  EXPECT_EQ(sq_gettop(v), top + 1);
  EXPECT_EQ(sq_gettype(v, -1), OT_NULL);  // n had none
  sq_pop(v, 1);
  EXPECT_EQ(Eval("K.getattributes(\"n\")"), "9");
  EXPECT_EQ(Eval("K.getattributes(\"m\").weight"), "3");

  // An unknown member is refused and its name stays on the stack.
  sq_pushstring(v, "zz", -1);
  EXPECT_TRUE(SQ_FAILED(sq_getattributes(v, -2)));
  EXPECT_EQ(LastError(), "wrong index");
  EXPECT_EQ(sq_gettop(v), top + 1);
  sq_pushnull(v);
  EXPECT_TRUE(SQ_FAILED(sq_setattributes(v, -3)));
  EXPECT_EQ(sq_gettop(v), top + 2);
  sq_pop(v, 3);
}

// A bound class's metamethods, as the binding layer writes them.
SQInteger MemberNotFound(HSQUIRRELVM v) { return sq_throwerror(v, "Member Variable not found"); }

std::vector<std::string> g_handled;
SQInteger RecordHandledError(HSQUIRRELVM v) {
  const SQChar* s = "";
  sq_getstring(v, 2, &s);
  g_handled.push_back(s);
  return 0;
}

TEST_F(ApiClassTest, FailingGetOrSetMetamethodReadsAsTheIndexError) {
  NewClass(&g_tag_a);
  for (const char* name : {"_get", "_set"}) {
    sq_pushstring(v, name, -1);
    sq_newclosure(v, MemberNotFound, 0);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
  }
  sq_pushstring(v, "x", -1);
  sq_pushinteger(v, 4);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
  SetGlobal("Bound");
  ASSERT_TRUE(Run("o <- Bound()"));

  struct Case {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"o.x", "4"},
      {"o.z", "ERROR: the index 'z' does not exist"},
      {"o.z = 1", "ERROR: the index 'z' does not exist"},
      {"o.z += 1", "ERROR: the index 'z' does not exist"},
      // The built-in methods still answer after `_get` refused.
      {"o.getclass() == Bound", "true"},
      {"(function() { try { return o.z } catch (e) { return e } })()", "the index 'z' does not exist"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;

  // The error handler hears of the lookup error only.
  g_handled.clear();
  sq_newclosure(v, RecordHandledError, 0);
  sq_seterrorhandler(v);
  EXPECT_FALSE(Run("o.z", SQTrue));
  EXPECT_EQ(g_handled, std::vector<std::string>{"the index 'z' does not exist"});

  // From C, a refused get pops the key and fails with the API's text.
  PushGlobal("o");
  SQInteger top = sq_gettop(v);
  sq_pushstring(v, "z", -1);
  EXPECT_TRUE(SQ_FAILED(sq_get(v, -2)));
  EXPECT_EQ(sq_gettop(v), top);
  EXPECT_EQ(LastError(), "the index doesn't exist");
  sq_pop(v, 1);
}

}  // namespace
