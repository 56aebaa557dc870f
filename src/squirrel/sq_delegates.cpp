// Default delegates: the built-in methods of each type, tried after a
// value's own slots, its delegates and `_get`.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "squirrel/sq_vm.h"

namespace {

// Implements the native methods that scripts call on built-in values, such as slice on a string or
// sort on an array. Slot 1 of the call stack holds the value the method was called on and its
// arguments start at slot 2. A method returns 1 after pushing its result, 0 when it has none, or
// SQ_ERROR once an error has been recorded. The arrays at the end tie each function to a script
// name, an argument count and a type mask, and methods such as string_slice rely on those checks
// when they unwrap their arguments.
SQObjectPtr& StackArg(HSQUIRRELVM v, SQInteger idx) { return sq_stackget(v, idx); }

// Pushes the result and gives back the count of one that tells the VM a value is on top of the
// stack, so a method can end in a single statement.
SQInteger Return(HSQUIRRELVM v, const SQObjectPtr& o) {
  v->Push(o);
  return 1;
}

SQInteger default_delegate_len(HSQUIRRELVM v) {
  sq_pushinteger(v, sq_getsize(v, 1));
  return 1;
}

SQInteger default_delegate_tostring(HSQUIRRELVM v) {
  SQObjectPtr res;
  v->ToString(StackArg(v, 1), res);
  return Return(v, res);
}

SQInteger obj_weakref(HSQUIRRELVM v) { return Return(v, sq_weakrefof(StackArg(v, 1))); }

// Numbers ---------------------------------------------------------------

SQInteger number_tointeger(HSQUIRRELVM v) {
  // A bool is read directly through _integer, so true gives 1 and false gives 0; other values go
  // through the numeric conversion.
  SQObjectPtr& o = StackArg(v, 1);
  return Return(v, SQObjectPtr(type(o) == OT_BOOL ? _integer(o) : tointeger(o)));
}

SQInteger number_tofloat(HSQUIRRELVM v) {
  SQObjectPtr& o = StackArg(v, 1);
  return Return(v, SQObjectPtr(type(o) == OT_BOOL ? (SQFloat)_integer(o) : tofloat(o)));
}

SQInteger number_tochar(HSQUIRRELVM v) {
  SQObjectPtr& o = StackArg(v, 1);
  // The cast keeps one character's worth of the number, so with 8-bit characters 321 gives the
  // same string as 65, which is "A". The explicit length of 1 below is needed because c has no
  // terminator after it.
  SQChar c = (SQChar)(type(o) == OT_BOOL ? _integer(o) : tointeger(o));
  sq_pushstring(v, &c, 1);
  return 1;
}

// Strings ---------------------------------------------------------------

// Text to number as Squirrel 2.2 does it: strtod when the text has a '.', else
// strtol in base 10 (saturating); a partial parse is accepted.
bool StringToNumber(const SQChar* s, SQObjectPtr& res) {
  char* end;
  // Only a '.' selects the float branch, so "1.5e3" gives 1500.0 while "1e3" goes to strtol, which
  // stops at the 'e' and gives 1.
  if (strchr(s, '.')) {
    double d = strtod(s, &end);
    // An unmoved end pointer means that no digits were read, so "abc" and the empty string fail
    // while "12abc" is accepted as 12.
    if (end == s) return false;
    res = (SQFloat)d;
  } else {
    errno = 0;
    long l = strtol(s, &end, 10);
    if (end == s) return false;
    // A long can be 64 bits wide, so the value is clamped to the 32-bit range before the cast:
    // "3000000000" gives 2147483647 instead of wrapping to a negative number.
    if (l > 2147483647L) l = 2147483647L;
    // The lower bound is written as a subtraction because 2147483648 does not fit a 32-bit long as
    // a positive literal.
    if (l < -2147483647L - 1) l = -2147483647L - 1;
    res = (SQInteger)l;
  }
  return true;
}

SQInteger string_tointeger(HSQUIRRELVM v) {
  SQObjectPtr res;
  if (!StringToNumber(_stringval(StackArg(v, 1)), res)) return sq_throwerror(v, "cannot convert the string");
  // The parsed value is a float when the text has a '.', so it is converted again to make the
  // result an integer in both cases.
  return Return(v, SQObjectPtr(tointeger(res)));
}

SQInteger string_tofloat(HSQUIRRELVM v) {
  SQObjectPtr res;
  if (!StringToNumber(_stringval(StackArg(v, 1)), res)) return sq_throwerror(v, "cannot convert the string");
  return Return(v, SQObjectPtr(tofloat(res)));
}

// Resolves slice(start[,end]) indices with negatives counting from the end.
bool SliceRange(HSQUIRRELVM v, SQInteger len, SQInteger& sidx, SQInteger& eidx) {
  // The caller's value is in slot 1, so start is slot 2 and the optional end is slot 3. For a
  // length of 5, slice(-3) becomes the range 2 to 5 and slice(1, -1) becomes 1 to 4, with the end
  // index excluded.
  sidx = tointeger(StackArg(v, 2));
  eidx = sq_gettop(v) > 2 ? tointeger(StackArg(v, 3)) : len;
  if (sidx < 0) sidx = len + sidx;
  if (eidx < 0) eidx = len + eidx;
  // Equal indices pass and select an empty range. This test comes before the bounds test, which
  // needs to look only at the low side of sidx and the high side of eidx because sidx <= eidx
  // holds by then.
  if (eidx < sidx) {
    sq_throwerror(v, "wrong indexes");
    return false;
  }
  if (sidx < 0 || eidx > len) {
    sq_throwerror(v, "slice out of range");
    return false;
  }
  return true;
}

SQInteger string_slice(HSQUIRRELVM v) {
  SQString* s = _string(StackArg(v, 1));
  SQInteger sidx, eidx;
  // SliceRange has already recorded the error, so only the failure code is passed on here and in
  // array_slice.
  if (!SliceRange(v, s->_len, sidx, eidx)) return SQ_ERROR;
  sq_pushstring(v, s->_val + sidx, eidx - sidx);
  return 1;
}

SQInteger string_find(HSQUIRRELVM v) {
  const SQChar* s = _stringval(StackArg(v, 1));
  const SQChar* sub = _stringval(StackArg(v, 2));
  SQInteger start = sq_gettop(v) > 2 ? tointeger(StackArg(v, 3)) : 0;
  // A start equal to the length is allowed, since it points at the terminator, where only an empty
  // substring can match. A start outside the string counts as not found and returns no value
  // instead of raising an error.
  if (start < 0 || start > _string(StackArg(v, 1))->_len) return 0;
  const SQChar* ret = strstr(&s[start], sub);
  if (!ret) return 0;
  // The offset is measured from the beginning of the string, not from start: finding "a" in
  // "banana" from 2 gives 3.
  sq_pushinteger(v, (SQInteger)(ret - s));
  return 1;
}

SQInteger StringCase(HSQUIRRELVM v, bool upper) {
  SQString* s = _string(StackArg(v, 1));
  // The scratch pad belongs to the shared state, so its content is copied into a string object by
  // the push below before anything else can reuse it.
  SQChar* buf = _ss(v)->GetScratchPad(s->_len + 1);
  for (SQInteger i = 0; i < s->_len; i++) {
    // The cast to unsigned char matters because toupper and tolower are undefined for negative
    // values other than EOF. Bytes from 0x80 up are copied unchanged, which keeps multi-byte UTF-8
    // sequences intact.
    unsigned char c = (unsigned char)s->_val[i];
    buf[i] = (SQChar)(c < 0x80 ? (upper ? toupper(c) : tolower(c)) : c);
  }
  sq_pushstring(v, buf, s->_len);
  return 1;
}

SQInteger string_tolower(HSQUIRRELVM v) { return StringCase(v, false); }
SQInteger string_toupper(HSQUIRRELVM v) { return StringCase(v, true); }

// Tables ----------------------------------------------------------------

SQInteger table_rawget(HSQUIRRELVM v) {
  SQObjectPtr res;
  // A missing key is an error here, whereas table_rawdelete treats it as nothing to do and returns
  // no value.
  if (!_table(StackArg(v, 1))->Get(StackArg(v, 2), res)) return sq_throwerror(v, "the index doesn't exist");
  return Return(v, res);
}

SQInteger table_rawset(HSQUIRRELVM v) {
  // Null is refused before the table is touched, so a failed rawset leaves it unchanged.
  if (type(StackArg(v, 2)) == OT_NULL) return sq_throwerror(v, "null is not a valid key");
  _table(StackArg(v, 1))->NewSlot(StackArg(v, 2), StackArg(v, 3));
  return 0;
}

SQInteger table_rawdelete(HSQUIRRELVM v) {
  SQObjectPtr res;
  SQTable* t = _table(StackArg(v, 1));
  // The value is fetched before the removal because it is the method's result and could not be
  // looked up afterwards.
  if (!t->Get(StackArg(v, 2), res)) return 0;
  t->Remove(StackArg(v, 2));
  return Return(v, res);
}

// Serves tables, classes and instances through their own Get, and keeps only whether the key was
// found. The value that lands in res is dropped.
SQInteger container_rawin(HSQUIRRELVM v) {
  SQObjectPtr res;
  SQObjectPtr& o = StackArg(v, 1);
  bool found = false;
  switch (type(o)) {
    case OT_TABLE: found = _table(o)->Get(StackArg(v, 2), res); break;
    case OT_CLASS: found = _class(o)->Get(StackArg(v, 2), res); break;
    case OT_INSTANCE: found = _instance(o)->Get(StackArg(v, 2), res); break;
    default: break;
  }
  sq_pushbool(v, found);
  return 1;
}

SQInteger obj_clear(HSQUIRRELVM v) {
  SQObjectPtr& o = StackArg(v, 1);
  if (type(o) == OT_TABLE) _table(o)->Clear();
  else _array(o)->_values.clear();
  return 0;
}

// Arrays ----------------------------------------------------------------

SQInteger array_append(HSQUIRRELVM v) {
  _array(StackArg(v, 1))->_values.push_back(StackArg(v, 2));
  return 0;
}

SQInteger array_extend(HSQUIRRELVM v) {
  // The source is copied first because a.extend(a) would otherwise insert a vector's own range
  // into itself, which std::vector does not allow. With the copy, [1, 2] extended by itself
  // becomes [1, 2, 1, 2].
  std::vector<SQObjectPtr> src = _array(StackArg(v, 2))->_values;
  auto& dst = _array(StackArg(v, 1))->_values;
  dst.insert(dst.end(), src.begin(), src.end());
  return Return(v, StackArg(v, 1));
}

SQInteger array_pop(HSQUIRRELVM v) {
  SQObjectPtr res;
  if (!_array(StackArg(v, 1))->Pop(res)) return sq_throwerror(v, "empty array");
  return Return(v, res);
}

SQInteger array_top(HSQUIRRELVM v) {
  auto& vals = _array(StackArg(v, 1))->_values;
  // Calling back() on an empty vector is undefined, so emptiness has to be ruled out first.
  if (vals.empty()) return sq_throwerror(v, "top() on a empty array");
  return Return(v, vals.back());
}

SQInteger array_insert(HSQUIRRELVM v) {
  if (!_array(StackArg(v, 1))->Insert(tointeger(StackArg(v, 2)), StackArg(v, 3))) return sq_throwerror(v, "index out of range");
  return 0;
}

SQInteger array_remove(HSQUIRRELVM v) {
  SQObjectPtr res;
  if (!_array(StackArg(v, 1))->Remove(tointeger(StackArg(v, 2)), res)) return sq_throwerror(v, "idx out of range");
  return Return(v, res);
}

SQInteger array_resize(HSQUIRRELVM v) {
  // The fill value stays null unless a third stack slot supplies one.
  SQObjectPtr fill;
  if (sq_gettop(v) > 2) fill = StackArg(v, 3);
  // Resize reports failure by returning a message and success by returning a null pointer, so the
  // message can be handed straight to sq_throwerror.
  if (const SQChar* err = _array(StackArg(v, 1))->Resize(tointeger(StackArg(v, 2)), fill)) return sq_throwerror(v, err);
  return 0;
}

SQInteger array_reverse(HSQUIRRELVM v) {
  _array(StackArg(v, 1))->Reverse();
  return 0;
}

SQInteger array_slice(HSQUIRRELVM v) {
  SQArray* a = _array(StackArg(v, 1));
  SQInteger sidx, eidx;
  if (!SliceRange(v, a->Size(), sidx, eidx)) return SQ_ERROR;
  SQArray* res = SQArray::Create(_ss(v), 0);
  // This reference owns the new array while it is filled and until it has been pushed as the
  // result.
  SQObjectPtr keep(res);
  res->_values.assign(a->_values.begin() + sidx, a->_values.begin() + eidx);
  return Return(v, keep);
}

// The 2.2.4 sort: a plain quicksort with the first element as pivot. Its
// order for equal elements is part of what replays depend on.
struct Sorter {
  HSQUIRRELVM v;
  SQObjectPtr func;
  SQArray* arr;

  // Gives a negative, zero or positive result for a before, equal to or after b. Without a script
  // function it uses the VM's own ordering; otherwise it calls the function with the root table as
  // `this`, which is why three arguments are passed for two values.
  SQInteger Compare(const SQObjectPtr& a, const SQObjectPtr& b) {
    if (type(func) == OT_NULL) return v->ObjCmp(a, b);
    SQInteger base = v->_top;
    v->Push(v->_roottable);
    v->Push(a);
    v->Push(b);
    SQObjectPtr res;
    bool ok = v->Call(func, 3, base, res, false);
    // The three arguments are popped before the failure test, so the stack is back at its old
    // height even when the exception leaves the sort.
    v->Pop(3);
    if (!ok) throw SQException();
    // Only an integer is accepted, so a comparison function that returns a bool or a float ends
    // the sort with an error.
    if (type(res) != OT_INTEGER) v->Raise_Error("numeric value expected as return value of the compare function");
    return _integer(res);
  }

  // Sorts the inclusive range l to r in place. For [3, 1, 2] the pivot is 3, i runs to 3 and j
  // stops at 2, so slots 0 and 2 are swapped to give [2, 1, 3]. The pivot is then final at slot 2
  // and the loop goes on with slots 0 to 1.
  void QuickSort(SQInteger l, SQInteger r) {
    while (l < r) {
      // The pivot is held as a copy because the final swap moves its slot, and a script comparison
      // runs while it is in use.
      SQObjectPtr pivot = arr->_values[(size_t)l];
      // Both indices start one step outside the range they scan because each is moved before it is
      // tested.
      SQInteger i = l, j = r + 1;
      for (;;) {
        do {
          ++i;
        } while (i <= r && Compare(arr->_values[(size_t)i], pivot) <= 0);
        do {
          --j;
        } while (Compare(arr->_values[(size_t)j], pivot) > 0);
        if (i >= j) break;
        std::swap(arr->_values[(size_t)i], arr->_values[(size_t)j]);
      }
      // j now marks the last element that is not greater than the pivot, so this swap puts the
      // pivot in its final place between the two parts.
      std::swap(arr->_values[(size_t)l], arr->_values[(size_t)j]);
      // The two halves are disjoint, so sorting the smaller one first by
      // recursion gives the same result and bounds the recursion depth.
      if (j - l < r - j) {
        QuickSort(l, j - 1);
        l = j + 1;
      } else {
        QuickSort(j + 1, r);
        r = j - 1;
      }
    }
  }
};

SQInteger array_sort(HSQUIRRELVM v) {
  // This copy holds a reference to the array, so it stays alive while script comparison functions
  // run.
  SQObjectPtr arrobj = StackArg(v, 1);
  Sorter s{v, sq_gettop(v) > 1 ? StackArg(v, 2) : SQObjectPtr(), _array(arrobj)};
  try {
    // Arrays of zero or one element are skipped, so the comparison function is not called for
    // them.
    if (s.arr->Size() > 1) s.QuickSort(0, s.arr->Size() - 1);
  } catch (const SQException&) {
    return SQ_ERROR;
  }
  return 0;
}

// Functions -------------------------------------------------------------

SQInteger CallWithArgs(HSQUIRRELVM v, SQInteger firstarg, SQInteger nargs, bool raise) {
  // The closure is copied before any pushes, and base marks where its arguments begin. For
  // f.call(env, 1, 2) the stack holds four values, so nargs is 3 and env becomes `this` in the
  // call.
  SQObjectPtr closure = StackArg(v, 1), res;
  SQInteger base = v->_top;
  for (SQInteger n = 0; n < nargs; n++) v->Push(StackArg(v, firstarg + n));
  // raise is passed to the VM's call and changes nothing else here: a failed pcall also returns
  // SQ_ERROR to its caller.
  bool ok = v->Call(closure, nargs, base, res, raise);
  while (v->_top > base) v->Pop();
  if (!ok) return SQ_ERROR;
  return Return(v, res);
}

SQInteger closure_call(HSQUIRRELVM v) { return CallWithArgs(v, 2, sq_gettop(v) - 1, true); }
SQInteger closure_pcall(HSQUIRRELVM v) { return CallWithArgs(v, 2, sq_gettop(v) - 1, false); }

SQInteger CallWithArray(HSQUIRRELVM v, bool raise) {
  SQObjectPtr closure = StackArg(v, 1), res;
  // The arguments are copied out of the array before the call, so a callee that changes the array
  // cannot disturb them. The first element takes the place of `this`.
  std::vector<SQObjectPtr> args = _array(StackArg(v, 2))->_values;
  SQInteger base = v->_top;
  for (auto& a : args) v->Push(a);
  bool ok = v->Call(closure, (SQInteger)args.size(), base, res, raise);
  while (v->_top > base) v->Pop();
  if (!ok) return SQ_ERROR;
  return Return(v, res);
}

SQInteger closure_acall(HSQUIRRELVM v) { return CallWithArray(v, true); }
SQInteger closure_pacall(HSQUIRRELVM v) { return CallWithArray(v, false); }

SQInteger closure_bindenv(HSQUIRRELVM v) {
  SQObjectPtr& env = StackArg(v, 2);
  if (!sq_isenvironment(env)) return sq_throwerror(v, "invalid environment");
  return Return(v, sq_closurewithenv(StackArg(v, 1), env));
}

SQInteger closure_getinfos(HSQUIRRELVM v) {
  SQObjectPtr& o = StackArg(v, 1);
  SQSharedState* ss = _ss(v);
  SQTable* t = SQTable::Create(ss, 0);
  SQObjectPtr keep(t);
  if (type(o) == OT_CLOSURE) {
    SQFunctionProto* f = _closure(o)->Proto();
    SQArray* params = SQArray::Create(ss, 0);
    SQObjectPtr pkeep(params);
    for (SQInteger n = 0; n < f->_nparameters; n++) {
      // Parameter n is the local that sits in register n from the first instruction. A later local
      // can reuse a register, but its _start_op is then not 0. Parameter 0 is `this`, so it is
      // listed too.
      for (auto& lv : f->_localvarinfos) {
        if (lv._pos == n && lv._start_op == 0) {
          params->_values.push_back(lv._name);
          break;
        }
      }
    }
    if (f->_varparams) params->_values.push_back(ss->Str("..."));
    t->NewSlot(ss->Str("native"), SQObjectPtr(false));
    t->NewSlot(ss->Str("name"), f->_name);
    t->NewSlot(ss->Str("src"), f->_sourcename);
    t->NewSlot(ss->Str("parameters"), pkeep);
    t->NewSlot(ss->Str("varargs"), SQObjectPtr(f->_varparams));
  } else {
    SQNativeClosure* nc = _nativeclosure(o);
    t->NewSlot(ss->Str("native"), SQObjectPtr(true));
    t->NewSlot(ss->Str("name"), nc->_name);
    t->NewSlot(ss->Str("paramscheck"), SQObjectPtr(nc->_nparamscheck));
    // Stays null when the native function has no type masks, so scripts can tell that case from a
    // list of masks.
    SQObjectPtr typecheck;
    if (!nc->_typecheck.empty()) {
      SQArray* masks = SQArray::Create(ss, 0);
      typecheck = SQObjectPtr(masks);
      for (SQInteger mask : nc->_typecheck) masks->_values.push_back(SQObjectPtr(mask));
    }
    t->NewSlot(ss->Str("typecheck"), typecheck);
  }
  return Return(v, keep);
}

// Generators and threads ------------------------------------------------

SQInteger generator_getstatus(HSQUIRRELVM v) {
  switch (_generator(StackArg(v, 1))->_state) {
    case SQGenerator::eSuspended: sq_pushstring(v, "suspended", -1); break;
    case SQGenerator::eRunning: sq_pushstring(v, "running", -1); break;
    case SQGenerator::eDead: sq_pushstring(v, "dead", -1); break;
  }
  // One result is announced whatever the state, so each state must have a case above that pushes a
  // string.
  return 1;
}

// Hands the outcome of a thread run back to the caller: its result, or its
// error as the caller's error.
SQInteger ThreadResult(HSQUIRRELVM v, HSQUIRRELVM thread, SQRESULT r) {
  if (SQ_FAILED(r)) {
    // The error is copied to the calling VM because the two VMs keep separate error values.
    v->_lasterror = thread->_lasterror;
    v->_errorhandled = false;
    return SQ_ERROR;
  }
  // The result is copied before the pop, since it must outlive its slot on the thread's stack.
  SQObjectPtr res = thread->Top();
  thread->Pop();
  return Return(v, res);
}

SQInteger thread_call(HSQUIRRELVM v) {
  SQObjectPtr o = StackArg(v, 1);
  HSQUIRRELVM thread = _thread(o);
  if (sq_getvmstate(thread) != SQ_VMSTATE_IDLE) return sq_throwerror(v, "wrong status");
  SQInteger nparams = sq_gettop(v);
  // Slot 0 of the thread's stack holds the function it was created with. For t.call(7), nparams is
  // 2: the root table fills the place that t has on the caller's stack, and 7 follows it.
  thread->Push(thread->GetAt(0));
  thread->Push(thread->_roottable);
  for (SQInteger i = 2; i <= nparams; i++) thread->Push(StackArg(v, i));
  return ThreadResult(v, thread, sq_call(thread, nparams, SQTrue, SQFalse));
}

SQInteger thread_wakeup(HSQUIRRELVM v) {
  SQObjectPtr o = StackArg(v, 1);
  HSQUIRRELVM thread = _thread(o);
  if (sq_getvmstate(thread) != SQ_VMSTATE_SUSPENDED) {
    return sq_throwerror(v, sq_getvmstate(thread) == SQ_VMSTATE_IDLE ? "cannot wakeup a idle thread"
                                                                      : "cannot wakeup a running thread");
  }
  // The optional argument is pushed on the thread's own stack, and the flag tells sq_wakeupvm that
  // it is there, to become the result of the suspended call.
  bool wakeupret = sq_gettop(v) > 1;
  if (wakeupret) thread->Push(StackArg(v, 2));
  return ThreadResult(v, thread, sq_wakeupvm(thread, wakeupret, SQTrue, SQFalse, SQFalse));
}

SQInteger thread_getstatus(HSQUIRRELVM v) {
  switch (sq_getvmstate(_thread(StackArg(v, 1)))) {
    case SQ_VMSTATE_IDLE: sq_pushstring(v, "idle", -1); break;
    case SQ_VMSTATE_RUNNING: sq_pushstring(v, "running", -1); break;
    default: sq_pushstring(v, "suspended", -1); break;
  }
  return 1;
}

// Classes and instances -------------------------------------------------

SQInteger class_instance(HSQUIRRELVM v) {
  return Return(v, SQObjectPtr(v->CreateClassInstance(_class(StackArg(v, 1)))));
}

SQInteger class_getattributes(HSQUIRRELVM v) {
  SQObjectPtr res;
  if (!_class(StackArg(v, 1))->GetAttributes(StackArg(v, 2), res)) return sq_throwerror(v, "wrong index");
  return Return(v, res);
}

SQInteger class_setattributes(HSQUIRRELVM v) {
  SQObjectPtr old;
  if (!_class(StackArg(v, 1))->SetAttributes(StackArg(v, 2), StackArg(v, 3), &old)) return sq_throwerror(v, "wrong index");
  // The previous attributes are handed back, so a script can restore them later.
  return Return(v, old);
}

SQInteger instance_getclass(HSQUIRRELVM v) { return Return(v, SQObjectPtr(_instance(StackArg(v, 1))->_class)); }

SQInteger weakref_ref(HSQUIRRELVM v) { return Return(v, SQObjectPtr(_weakref(StackArg(v, 1))->_obj)); }

}  // namespace

// Each row holds the script name, the function, the argument count and the type mask. The count
// includes `this`; a positive count is exact and a negative one is a minimum. The mask has one
// entry per argument, with '|' joining alternatives, '.' accepting any type and spaces ignored.
// The row of nulls ends the list.
const SQRegFunction sq_number_default_delegate_funcz[] = {
    {"tointeger", number_tointeger, 1, "n|b"},
    {"tofloat", number_tofloat, 1, "n|b"},
    {"tostring", default_delegate_tostring, 1, "."},
    {"tochar", number_tochar, 1, "n|b"},
    {"weakref", obj_weakref, 1, nullptr},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_string_default_delegate_funcz[] = {
    {"len", default_delegate_len, 1, "s"},
    {"tointeger", string_tointeger, 1, "s"},
    {"tofloat", string_tofloat, 1, "s"},
    {"tostring", default_delegate_tostring, 1, "."},
    {"slice", string_slice, -2, "s n  n"},
    {"find", string_find, -2, "s s n "},
    {"tolower", string_tolower, 1, "s"},
    {"toupper", string_toupper, 1, "s"},
    {"weakref", obj_weakref, 1, nullptr},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_table_default_delegate_funcz[] = {
    {"len", default_delegate_len, 1, "t"},
    {"rawget", table_rawget, 2, "t"},
    {"rawset", table_rawset, 3, "t"},
    {"rawdelete", table_rawdelete, 2, "t"},
    {"rawin", container_rawin, 2, "t"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {"clear", obj_clear, 1, "."},
    {nullptr, nullptr, 0, nullptr}};

// "append" and "push" are two names for one function. A count of -1 for "sort" makes the
// comparison function optional, while the mask still checks it when it is given.
const SQRegFunction sq_array_default_delegate_funcz[] = {
    {"len", default_delegate_len, 1, "a"},
    {"append", array_append, 2, "a"},
    {"extend", array_extend, 2, "aa"},
    {"push", array_append, 2, "a"},
    {"pop", array_pop, 1, "a"},
    {"top", array_top, 1, "a"},
    {"insert", array_insert, 3, "an"},
    {"remove", array_remove, 2, "an"},
    {"resize", array_resize, -2, "an"},
    {"reverse", array_reverse, 1, "a"},
    {"sort", array_sort, -1, "ac"},
    {"slice", array_slice, -1, "ann"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {"clear", obj_clear, 1, "."},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_closure_default_delegate_funcz[] = {
    {"call", closure_call, -1, "c"},
    {"pcall", closure_pcall, -1, "c"},
    {"acall", closure_acall, 2, "ca"},
    {"pacall", closure_pacall, 2, "ca"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {"bindenv", closure_bindenv, 2, "c x|y|t"},
    {"getinfos", closure_getinfos, 1, "c"},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_generator_default_delegate_funcz[] = {
    {"getstatus", generator_getstatus, 1, "g"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {nullptr, nullptr, 0, nullptr}};

// "call" and "wakeup" take a minimum count because their arguments are passed on to the thread.
const SQRegFunction sq_thread_default_delegate_funcz[] = {
    {"call", thread_call, -1, "v"},
    {"wakeup", thread_wakeup, -1, "v"},
    {"getstatus", thread_getstatus, 1, "v"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_class_default_delegate_funcz[] = {
    {"getattributes", class_getattributes, 2, "y."},
    {"setattributes", class_setattributes, 3, "y.."},
    {"rawin", container_rawin, 2, "y"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {"instance", class_instance, 1, "y"},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_instance_default_delegate_funcz[] = {
    {"getclass", instance_getclass, 1, "x"},
    {"rawin", container_rawin, 2, "x"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction sq_weakref_default_delegate_funcz[] = {
    {"ref", weakref_ref, 1, "r"},
    {"weakref", obj_weakref, 1, nullptr},
    {"tostring", default_delegate_tostring, 1, "."},
    {nullptr, nullptr, 0, nullptr}};
