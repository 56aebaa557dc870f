// Binding helpers: natives with their argument and result conventions,
// parameter checks, bound classes with methods and properties and their
// type-tag checks, per-VM class objects, constants and calls into scripts.
#include "sqbind/sqbind.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Owns a VM and collects what its scripts print. The VM holds the address of out_ as its foreign
// pointer, which is why a Vm can be neither copied nor moved.
class Vm {
 public:
  Vm() : v_(sq_open(1024)) {
    sq_setforeignptr(v_, &out_);
    sq_setprintfunc(v_, Print);
  }
  // The VM closes before out_ is destroyed, so the foreign pointer is valid until the end.
  ~Vm() { sq_close(v_); }
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;
  operator HSQUIRRELVM() const { return v_; }

  // Runs `source`; returns what it printed, or "ERROR: message".
  std::string Run(const std::string& source) {
    out_.clear();
    // Compiling, calling and reading the error all push values; going back to this depth at the
    // end drops them, whichever way the run went.
    SQInteger top = sq_gettop(v_);
    bool ok = SQ_SUCCEEDED(sq_compilebuffer(v_, source.data(), SQInteger(source.size()), "test", SQFalse));
    if (ok) {
      // The root table is the script's `this`, the one argument counted in the call.
      sq_pushroottable(v_);
      ok = SQ_SUCCEEDED(sq_call(v_, 1, SQFalse, SQFalse));
    }
    if (!ok) {
      // The error is converted on the stack and copied into out_ before sq_settop can release the
      // string. Text printed before the failure stays in front of "ERROR: ".
      sq_getlasterror(v_);
      const SQChar* s = "?";
      sq_tostring(v_, -1);
      sq_getstring(v_, -1, &s);
      out_ += std::string("ERROR: ") + s;
    }
    sq_settop(v_, top);
    return out_;
  }

 private:
  static void Print(HSQUIRRELVM v, const SQChar* format, ...) {
    // Output longer than 1023 characters from one print call is cut.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *static_cast<std::string*>(sq_getforeignptr(v)) += buffer;
  }

  HSQUIRRELVM v_;
  std::string out_;
};

int Add(int a, int b) { return a + b; }
float Half(float f) { return f / 2; }
// The text must not be null, since std::string is built from it; the binding passes an empty
// string for a missing argument, which gives "#0".
std::string Describe(const char* text, int n) { return std::string(text) + "#" + std::to_string(n); }
bool IsPositive(int n) { return n > 0; }
// The two defaults differ so that a missing b can be seen: {a = 1} gives 1 + 100 = 101.
int SlotSum(sqbind::Object table) { return int(table.GetSlot("a").IntOr(0) + table.GetSlot("b").IntOr(100)); }
void Fail(int) { throw std::runtime_error("native refused"); }

struct Point {
  int x = 0;
  int y = 0;
  float scale = 1;
  std::string name = "p";
  int Sum() const { return x + y; }
  int Width() const { return x * 2; }
  // Integer halving loses an odd width: setting 5 stores x = 2, and Width then returns 4.
  void SetWidth(int w) { x = w / 2; }
  void Move(int dx, int dy) {
    x += dx;
    y += dy;
  }
};

struct Other {
  int value = 9;
};

// Gives scripts the same class by pointer and by value. The target is borrowed, so whoever sets it
// must keep the Point alive while it is used; Copy hands out a new Point that is independent of
// own.
struct Holder {
  Point* target = nullptr;
  Point own;
  Point* Target() { return target; }
  Point Copy() const { return own; }
};

// The -1 makes an argument refused by the type check visible, because such an argument arrives as
// null.
int PointX(Point* p) { return p ? p->x : -1; }

// Has to run once for each VM before its scripts use Point, and may run again on the same VM.
// "sum" gets no setter, which makes it read-only for scripts.
void BindPoint(HSQUIRRELVM v) {
  sqbind::RootTable(v).Bind("Point", sqbind::Class<Point>(v)
                                         .Var("x", &Point::x)
                                         .Var("y", &Point::y)
                                         .Var("scale", &Point::scale)
                                         .Var("name", &Point::name)
                                         .Prop("width", &Point::Width, &Point::SetWidth)
                                         .Prop("sum", &Point::Sum)
                                         .Func("Sum", &Point::Sum)
                                         .Func("Move", &Point::Move));
  sqbind::RootTable(v).Bind("Other", sqbind::Class<Other>(v).Var("value", &Other::value));
  sqbind::RootTable(v).Func("PointX", PointX);
}

TEST(SqbindFunction, ArgumentsAndResultsFollowTheConventions) {
  Vm vm;
  sqbind::RootTable(vm)
      .Func("Add", Add)
      .Func("Half", Half)
      .Func("Describe", Describe)
      .Func("IsPositive", IsPositive)
      .Func("SlotSum", SlotSum);
  // "integer10" is three results run together: the type name, then 1 for true and 0 for false.
  // Describe("x", 1.5) ends in #1 because the float is cut to an integer.
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"print(Add(2, 3))", "5"},
      // Floats are truncated toward zero for integer parameters.
      {"print(Add(2.9, -2.9))", "0"},
      {"print(Add(-2.9, 0))", "-2"},
      {"print(Half(3))", "1.5"},
      // Any value is converted to text for a string parameter.
      {R"sq(print(Describe(12, 3) + "," + Describe("x", 1.5) + "," + Describe(null, 0)))sq",
       "12#3,x#1,(null : 0x00000000)#0"},
      // Booleans come back as integers.
      {"print(typeof IsPositive(4) + IsPositive(4) + IsPositive(-1))", "integer10"},
      {R"sq(print(SlotSum({a = 4, b = 5}) + "," + SlotSum({a = 1})))sq", "9,101"},
      // Missing arguments read as null / 0.
      {R"sq(print(Add(7) + "," + Add() + "," + Describe()))sq", "7,0,#0"},
  };
  for (const Case& c : cases) EXPECT_EQ(vm.Run(c.script), c.expected) << c.script;
}

TEST(SqbindFunction, ParameterMasksAreChecked) {
  Vm vm;
  // The count includes `this`: 3 means exactly two arguments, and -2 means at least one. In the
  // mask "." accepts any type, here for `this`, "i" an integer and "n" an integer or a float. ".n"
  // says nothing about a second argument. AnyAdd(1.5, 2) passes the check, and 1.5 is then cut to
  // 1, giving 3.
  sqbind::RootTable(vm).Func("Add", Add, 3, ".ii").Func("AnyAdd", Add, -2, ".n");
  EXPECT_EQ(vm.Run("print(Add(1, 2))"), "3");
  EXPECT_EQ(vm.Run("Add(1)"), "ERROR: wrong number of parameters");
  EXPECT_EQ(vm.Run("Add(1, 2, 3)"), "ERROR: wrong number of parameters");
  EXPECT_EQ(vm.Run(R"sq(Add("a", 2))sq"), "ERROR: parameter 1 has an invalid type 'string' ; expected: 'integer'");
  EXPECT_EQ(vm.Run("Add(1, 2.5)"), "ERROR: parameter 2 has an invalid type 'float' ; expected: 'integer'");
  EXPECT_EQ(vm.Run("print(AnyAdd(1.5, 2))"), "3");
  EXPECT_EQ(vm.Run("AnyAdd()"), "ERROR: wrong number of parameters");
  EXPECT_EQ(vm.Run("AnyAdd([])"), "ERROR: parameter 1 has an invalid type 'array' ; expected: 'integer|float'");
}

// The what() text of the native's exception becomes the script error itself, so a script can catch
// it like one of its own.
TEST(SqbindFunction, ExceptionsBecomeScriptErrorsAndKeepTheStack) {
  Vm vm;
  sqbind::RootTable(vm).Func("Fail", Fail).Func("Describe", Describe);
  SQInteger top = sq_gettop(vm);
  EXPECT_EQ(vm.Run("Fail(1)"), "ERROR: native refused");
  EXPECT_EQ(vm.Run(R"sq(try { Fail(1) } catch (e) { print("caught " + e) })sq"), "caught native refused");
  // Converting arguments to text pushes strings; the thunk takes them off.
  EXPECT_EQ(vm.Run(R"sq(local s = ""; for (local i = 0; i < 3000; i++) s = Describe(i, i); print(s))sq"), "2999#2999");
  EXPECT_EQ(sq_gettop(vm), top);
}

TEST(SqbindClass, MethodsAndProperties) {
  Vm vm;
  SQInteger top = sq_gettop(vm);
  BindPoint(vm);
  // Binding goes straight to the VM, without Run to restore the depth, so this shows that the
  // Class and RootTable helpers clean up after themselves.
  EXPECT_EQ(sq_gettop(vm), top);
  // Setting width to 10 stores x = 5, so width reads back as 10 and sum as 5 + 1 = 6. Writing the
  // read-only sum fails as if the index did not exist. A clone gets its own native object, so q.x
  // = 6 leaves p.x at 5.
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"local p = Point(); p.x = 3; p.y = 4; print(p.Sum())", "7"},
      {R"sq(local p = Point(); p.Move(2, 5); p.Move(1, 1); print(p.x + "," + p.y))sq", "3,6"},
      {R"sq(local p = Point(); p.scale = 3; p.name = 12; print(p.scale + "," + p.name + typeof p.name))sq",
       "3,12string"},
      {"local p = Point(); p.x = 2.9; print(p.x)", "2"},
      {R"sq(local p = Point(); p.width = 10; p.y = 1; print(p.x + "," + p.width + "," + p.sum))sq", "5,10,6"},
      {"local p = Point(); p.sum = 1", "ERROR: the index 'sum' does not exist"},
      {"local p = Point(); print(p instanceof Point)", "true"},
      {R"sq(local p = Point(); p.x = 5; local q = clone p; q.x = 6; print(p.x + "," + q.x))sq", "5,6"},
      // The binding raises "Member Variable not found"; the VM reports a
      // failed lookup through a metamethod as its own index error.
      {"print(Point().z)", "ERROR: the index 'z' does not exist"},
      {"local p = Point(); p.z = 1", "ERROR: the index 'z' does not exist"},
  };
  for (const Case& c : cases) EXPECT_EQ(vm.Run(c.script), c.expected) << c.script;
}

TEST(SqbindClass, TypeTagsRefuseInstancesOfAnotherClass) {
  Vm vm;
  BindPoint(vm);
  // A bound-class argument of the wrong class arrives as null.
  EXPECT_EQ(vm.Run(R"sq(local p = Point(); p.x = 8; print(PointX(p) + "," + PointX(Other()) + "," + PointX(3)))sq"),
            "8,-1,-1");
  // A method called with an instance of another class as `this` is refused.
  HSQUIRRELVM v = vm;
  SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  sq_pushstring(v, "Point", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
  sq_pushstring(v, "Sum", -1);
  // A raw get takes the method from the class object without going through metamethods.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_rawget(v, -2)));
  sq_pushroottable(v);
  sq_pushstring(v, "Other", -1);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
  // This does not run the constructor, which is enough here: the type tag belongs to the class,
  // not to the native object.
  ASSERT_TRUE(SQ_SUCCEEDED(sq_createinstance(v, -1)));
  SQUserPointer up = nullptr;
  EXPECT_TRUE(SQ_FAILED(sq_getinstanceup(v, -1, &up, sqbind::ClassTag<Point>())));
  // The stack holds root, Point, Sum, root, Other, instance. Removing the second from the top
  // twice takes out Other and then the root table, so the instance lies directly above Sum, as
  // sq_call expects for `this`.
  sq_remove(v, -2);
  sq_remove(v, -2);
  EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQTrue, SQFalse)));
  sq_getlasterror(v);
  const SQChar* message = nullptr;
  sq_getstring(v, -1, &message);
  EXPECT_STREQ(message, "the method was called on an object of another class");
  // Drops the tables, the class, the method and the error message together.
  sq_settop(v, top);
}

TEST(SqbindClass, ResultsByValueCopyAndByPointerShare) {
  Vm vm;
  BindPoint(vm);
  Point shared;
  shared.x = 1;
  Holder holder;
  holder.target = &shared;
  holder.own.x = 40;
  sqbind::RootTable(vm).Bind("Holder", sqbind::Class<Holder>(vm)
                                           .Var("target", &Holder::target)
                                           .Func("Target", &Holder::Target)
                                           .Func("Copy", &Holder::Copy));
  sq_pushroottable(vm);
  sq_pushstring(vm, "holder", -1);
  // Pushing a pointer gives the script this very holder, not a copy. With the root table at -3,
  // sq_newslot takes the key and the value off again.
  sqbind::Push(HSQUIRRELVM(vm), &holder);
  sq_newslot(vm, -3, SQFalse);
  sq_pop(vm, 1);
  // The first two writes go through the pointer into shared, once by method and once by property.
  // c is a separate Point, so c.x = 0 changes neither holder.own nor the next copy.
  EXPECT_EQ(vm.Run("holder.Target().x = 5; holder.target.y = 6; local c = holder.Copy(); c.x = 0;"
                   R"sq(print(holder.Copy().x + "," + c.x))sq"),
            "40,0");
  EXPECT_EQ(shared.x, 5);
  EXPECT_EQ(shared.y, 6);
  EXPECT_EQ(holder.own.x, 40);
  // Writing a pointer property stores the instance's native object.
  EXPECT_EQ(vm.Run("local p = Point(); p.x = 77; holder.target = p; print(holder.target.x)"), "77");
  // The pointer is compared but not followed, because p was a local of a script that has ended; it
  // is cleared before anything reads through it.
  EXPECT_NE(holder.target, &shared);
  holder.target = nullptr;
  EXPECT_EQ(vm.Run("print(holder.target == null)"), "true");
}

TEST(SqbindClass, ClassObjectsArePerVm) {
  // Held by pointer so that this VM can be closed while the second one is still in use.
  auto first = std::make_unique<Vm>();
  Vm second;
  BindPoint(*first);
  BindPoint(second);
  EXPECT_EQ(first->Run("local p = Point(); p.x = 1; print(p.Sum())"), "1");
  first.reset();
  // The second VM's class does not depend on the first VM.
  EXPECT_EQ(second.Run("local p = Point(); p.x = 2; p.y = 3; print(p.Sum())"), "5");
  Holder holder;
  holder.own.y = 4;
  // Copy returns a Point by value, so the result must be built from the class object bound in this
  // VM; the instanceof check below shows that it is.
  sqbind::RootTable(second).Bind("Holder", sqbind::Class<Holder>(second).Func("Copy", &Holder::Copy));
  sq_pushroottable(second);
  sq_pushstring(second, "holder", -1);
  sqbind::Push(HSQUIRRELVM(second), &holder);
  sq_newslot(second, -3, SQFalse);
  sq_pop(second, 1);
  EXPECT_EQ(second.Run(R"sq(print(holder.Copy().y + "," + (holder.Copy() instanceof Point)))sq"), "4,true");
  // Binding again on the same VM reuses the class: old instances still match.
  EXPECT_EQ(second.Run("::old <- Point()"), "");
  BindPoint(second);
  EXPECT_EQ(second.Run("print(::old instanceof Point)"), "true");
}

TEST(SqbindConstants, ConstantsAndEnumsFoldIntoLaterScripts) {
  Vm vm;
  SQInteger top = sq_gettop(vm);
  // The compiler replaces constants with their values, so they must be in the table before a
  // script that uses them is compiled.
  sqbind::ConstTable(vm)
      .Const("kLimit", SQInteger(10))
      .Const("kRate", SQFloat(0.5))
      .Const("kName", "ryu")
      .Enum("Color", sqbind::Enumeration(vm).Const("Red", SQInteger(1)).Const("Blue", SQInteger(2)));
  EXPECT_EQ(sq_gettop(vm), top);
  EXPECT_EQ(vm.Run(R"sq(print(kLimit + Color.Blue + "," + kRate + "," + kName))sq"), "12,0.5,ryu");
  // An unknown enum member already fails in sq_compilebuffer, so no part of the script runs.
  EXPECT_EQ(vm.Run("print(Color.Green)"), "ERROR: invalid constant [Color.Green]");
}

TEST(SqbindObject, HandlesHoldReferencesAndReadSlots) {
  Vm vm;
  ASSERT_EQ(vm.Run(R"sq(::data <- {count = 2.9, neg = -2.9, label = "x", none = null})sq"), "");
  sqbind::Object data = sqbind::RootTable(vm).GetSlot("data");
  SQInteger top = sq_gettop(vm);
  // Conversion cuts toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give -3.
  EXPECT_EQ(data.GetSlot("count").ToInt(), 2);
  EXPECT_EQ(data.GetSlot("neg").ToInt(), -2);
  EXPECT_EQ(data.GetSlot("missing").IntOr(-5), -5);
  EXPECT_TRUE(data.GetSlot("missing").IsNull());
  EXPECT_EQ(data.GetSlot("none").StringOrNull(), nullptr);
  EXPECT_STREQ(data.GetSlot("label").ToString(), "x");
  EXPECT_STREQ(data.GetSlot("count").ToString(), "2.9");
  EXPECT_EQ(sq_gettop(vm), top);
  // The handle keeps the table alive after the script drops it.
  ASSERT_EQ(vm.Run("delete ::data"), "");
  sq_collectgarbage(vm);
  // Once data is emptied, copy is the last handle to the table, so reading the label shows that
  // assignment took a reference of its own.
  sqbind::Object copy;
  copy = data;
  data = sqbind::Object();
  EXPECT_STREQ(copy.GetSlot("label").ToString(), "x");
  EXPECT_EQ(sq_gettop(vm), top);
}

TEST(SqbindScriptFunction, CallsByNameWithResults) {
  Vm vm;
  ASSERT_EQ(vm.Run(R"sq(function add(a, b) { return a + b } function boom() { throw "no" })sq"
                   R"sq( function who() { return x })sq"
                   R"sq(::x <- "root")sq"),
            "");
  // Functions are looked up in this table and called with it as `this`, so the free name x in
  // who() resolves to the root slot "root".
  sqbind::RootTable root(vm);
  SQInteger top = sq_gettop(vm);
  // Evaluate returns whether the call worked and puts the converted result in its first argument;
  // the rest go to the script function.
  int sum = 0;
  EXPECT_TRUE(sqbind::Function(root, "add").Evaluate(sum, 2, 3));
  EXPECT_EQ(sum, 5);
  std::string text;
  EXPECT_TRUE(sqbind::Function(root, "add").Evaluate(text, std::string("a"), 1.5f));
  EXPECT_EQ(text, "a1.5");
  EXPECT_TRUE(sqbind::Function(root, "who").Evaluate(text));
  EXPECT_EQ(text, "root");
  // A script error comes back as false, not as a C++ exception. A name that is not found gives a
  // null function, and executing that is also just false.
  EXPECT_FALSE(sqbind::Function(root, "boom").Execute());
  EXPECT_TRUE(sqbind::Function(root, "missing").IsNull());
  EXPECT_FALSE(sqbind::Function(root, "missing").Execute(1));
  // These calls use the VM directly, so the successful and the failed ones alike must have left
  // the stack balanced.
  EXPECT_EQ(sq_gettop(vm), top);
}

}  // namespace
