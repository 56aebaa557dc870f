// The object protocol of the VM: indexing with delegates and metamethods,
// slot creation and deletion, arithmetic, comparison, string conversion
// and iteration, all with the rules of 32-bit Squirrel 2.2.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "squirrel/sq_vm.h"

namespace {

// Formats into a 256-byte stack buffer, so the resulting string holds at most 255 characters.
// vsnprintf returns the length the full text would have had, which is why n is clamped before it
// is used as the string's length; a formatting error gives an empty string.
SQString* FormatStr(SQSharedState* ss, const char* fmt, ...) {
  char buf[256];
  va_list vl;
  va_start(vl, fmt);
  int n = vsnprintf(buf, sizeof(buf), fmt, vl);
  va_end(vl);
  if (n < 0) n = 0;
  if (n >= (int)sizeof(buf)) n = (int)sizeof(buf) - 1;
  return SQString::Create(ss, buf, n);
}

// `%g` as Squirrel 2.2's C runtime printed it: at least three exponent digits,
// and its own spellings of infinity and NaN.
int FormatFloat(char* buf, size_t size, SQFloat f) {
  if (std::isinf(f)) return snprintf(buf, size, "%s1.#INF", f < 0 ? "-" : "");
  if (std::isnan(f)) return snprintf(buf, size, "%s", std::signbit(f) ? "-1.#IND" : "1.#QNAN");
  int n = snprintf(buf, size, "%g", (double)f);
  char* e = strchr(buf, 'e');
  if (!e) return n;
  // Skips the 'e' and the exponent's sign. For 1e+20 the digits are "20", so one zero goes in
  // front and the text becomes 1e+020.
  char* digits = e + 2;
  size_t nd = strlen(digits);
  if (nd >= 3) return n;
  size_t pad = 3 - nd;
  if ((size_t)n + pad + 1 > size) return n;
  // nd + 1 moves the terminator along with the digits.
  memmove(digits + pad, digits, nd + 1);
  memset(digits, '0', pad);
  return n + (int)pad;
}

// `%d` of an integer, without the cost of printf on the string paths.
int IntToText(char* buf, SQInteger v) {
  char digits[12];
  int n = 0;
  // The magnitude is taken in unsigned arithmetic because the lowest integer has no positive
  // counterpart: -2147483648 becomes 2147483648u. The caller's buffer needs room for a sign, ten
  // digits and the terminator.
  SQUnsignedInteger u = v < 0 ? 0u - (SQUnsignedInteger)v : (SQUnsignedInteger)v;
  // The digits come out lowest first and are reversed below. Testing at the end of the loop lets 0
  // produce one digit.
  do {
    digits[n++] = (char)('0' + u % 10);
    u /= 10;
  } while (u);
  int len = 0;
  if (v < 0) buf[len++] = '-';
  while (n) buf[len++] = digits[--n];
  buf[len] = '\0';
  return len;
}

SQMetaMethod ArithMetaMethodFor(SQInteger op) {
  switch (op) {
    case '+': return MT_ADD;
    case '-': return MT_SUB;
    case '*': return MT_MUL;
    case '/': return MT_DIV;
    default: return MT_MODULO;
  }
}

}  // namespace

// Only tables, userdata and instances can answer here; for other types the result is false and res
// is left alone.
bool SQVM::GetMetaMethod(const SQObjectPtr& o, SQMetaMethod mm, SQObjectPtr& res) {
  switch (type(o)) {
    case OT_TABLE:
    case OT_USERDATA: return _delegable(o)->GetMetaMethod(this, mm, res);
    case OT_INSTANCE: return _instance(o)->GetMetaMethod(mm, res);
    default: return false;
  }
}

// Calls mm with self as `this` and the args after it, in fresh slots above the current top. The
// call is made with raiseerror off, so a failure comes back as false with the error in _lasterror.
// Each caller then decides whether that means "not handled" or must be rethrown as SQException.
bool SQVM::CallMetaMethod(const SQObjectPtr& mm, const SQObjectPtr& self, SQInteger nargs, const SQObjectPtr* args,
                          SQObjectPtr& outres) {
  SQInteger base = _top;
  Push(self);
  for (SQInteger n = 0; n < nargs; n++) Push(args[n]);
  bool ok = Call(mm, nargs + 1, base, outres, false);
  while (_top > base) Pop();
  return ok;
}

// Looks in the object itself first, then through FallBackGet (delegates, `_get`, built-in
// methods), and last in the root table if fetchroot is set. A numeric key on an array or string is
// settled here, so one out of range never reaches the later stages.
bool SQVM::Get(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, bool raw, bool fetchroot) {
  switch (type(self)) {
    case OT_TABLE:
      if (_table(self)->Get(key, dest)) return true;
      break;
    case OT_ARRAY:
      if (sq_isnumeric(key)) return _array(self)->Get(tointeger(key), dest);
      break;
    case OT_INSTANCE:
      if (_instance(self)->Get(key, dest)) return true;
      break;
    case OT_CLASS:
      if (_class(self)->Get(key, dest)) return true;
      break;
    case OT_STRING:
      if (sq_isnumeric(key)) {
        SQInteger n = tointeger(key);
        if (n >= 0 && n < _string(self)->_len) {
          // Characters read as signed values: byte 0xE9 gives -23. ForEachNext does the same, so
          // indexing and iteration agree.
          dest = (SQInteger)(signed char)_stringval(self)[n];
          return true;
        }
        return false;
      }
      break;
    default: break;
  }
  if (FallBackGet(self, key, dest, raw)) return true;
  // The root table is asked directly, without its own delegate or metamethods.
  if (fetchroot && type(_roottable) == OT_TABLE) return _table(_roottable)->Get(key, dest);
  return false;
}

bool SQVM::FallBackGet(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, bool raw) {
  switch (type(self)) {
    case OT_TABLE:
    case OT_USERDATA: {
      SQTable* d = _delegable(self)->_delegate;
      if (d) {
        // The local reference keeps the delegate alive while the nested Get runs, which may call
        // scripts. That Get walks the rest of the delegate chain by recursion, with fetchroot off
        // so the root table is tried only once, by the outermost call.
        SQObjectPtr dobj(d);
        if (Get(dobj, key, dest, raw, false)) return true;
      }
      // A raw lookup follows delegates but stops before metamethods and built-in methods.
      if (raw) return false;
      SQObjectPtr mm;
      // Reached only after the whole delegate chain has missed. In a non-raw lookup that chain
      // ends in the table type's built-in methods, so a built-in name is found before `_get` is
      // asked.
      if (d && GetMetaMethod(self, MT_GET, mm) && CallMetaMethod(mm, self, 1, &key, dest)) return true;
      if (type(self) == OT_USERDATA) return false;
      break;
    }
    case OT_INSTANCE: {
      // A `_get` that fails (a bound class raising its own "not found")
      // is not an error of the lookup: the built-in methods still answer,
      // and a miss ends in the caller's index error.
      if (raw) return false;
      SQObjectPtr mm;
      if (GetMetaMethod(self, MT_GET, mm) && CallMetaMethod(mm, self, 1, &key, dest)) return true;
      break;
    }
    // A class's built-in methods are reached only in call syntax.
    case OT_CLASS: return false;
    default: break;
  }
  // Built-in methods of the value's type, such as those reached with a string key on an array.
  const SQObjectPtr* ddel = _ss(this)->DefaultDelegate(type(self));
  if (raw || !ddel) return false;
  return _table(*ddel)->Get(key, dest);
}

// Assigns without creating a slot here, returning false when nothing accepted the value. The order
// is the object's own slot, the delegate chain, the object's `_set`, then the root table. Arrays
// return early and never reach the last two.
bool SQVM::Set(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool fetchroot) {
  switch (type(self)) {
    case OT_TABLE:
      if (_table(self)->Set(key, val)) return true;
      if (_table(self)->_delegate) {
        SQObjectPtr d(_table(self)->_delegate);
        // A slot found in the delegate is changed in the delegate itself, so other tables sharing
        // that delegate see the new value.
        if (Set(d, key, val, false)) return true;
      }
      break;
    case OT_INSTANCE:
      if (_instance(self)->Set(key, val)) return true;
      break;
    // Any other failed set, such as a string key on an array or a slot of an
    // integer, is reported by the caller as a missing index.
    case OT_ARRAY: return sq_isnumeric(key) && _array(self)->Set(tointeger(key), val);
    case OT_USERDATA:
    case OT_CLASS: break;
    default: return false;
  }
  if (type(self) != OT_CLASS) {
    SQObjectPtr mm, dummy;
    SQObjectPtr args[2] = {key, val};
    // A `_set` that fails counts as not having handled the key, and the search goes on.
    if (GetMetaMethod(self, MT_SET, mm) && CallMetaMethod(mm, self, 2, args, dummy)) return true;
  }
  if (fetchroot && type(_roottable) == OT_TABLE) return _table(_roottable)->Set(key, val);
  return false;
}

void SQVM::CompoundArith(SQInteger op, const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val,
                         bool fetchroot, SQObjectPtr& res) {
  // The operands are copied: the get and the operator may run scripts that
  // move the registers they came from.
  SQObjectPtr obj = self, k = key, v = val, old;
  if (!Get(obj, k, old, false, fetchroot)) Raise_IdxError(k);
  // With a slot holding 5 and `+= 2`, old is 5 and res becomes 7 before the Set. Both the Get and
  // the Set may run metamethods, and a miss in either raises the index error.
  ArithOp(op, res, old, v);
  if (!Set(obj, k, res, fetchroot)) Raise_IdxError(k);
}

void SQVM::NewSlot(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool bstatic) {
  if (type(key) == OT_NULL) Raise_Error("null cannot be used as index");
  switch (type(self)) {
    case OT_TABLE: {
      SQTable* t = _table(self);
      // `_newslot` is consulted only for a key the table does not have yet; an existing slot is
      // overwritten without calling it.
      if (t->_delegate && !t->GetNode(key)) {
        SQObjectPtr mm, dummy;
        SQObjectPtr args[2] = {key, val};
        if (GetMetaMethod(self, MT_NEWSLOT, mm)) {
          // The failed call has already left its error in _lasterror, so the bare exception passes
          // that error on unchanged.
          if (!CallMetaMethod(mm, self, 2, args, dummy)) throw SQException();
          return;
        }
      }
      t->NewSlot(key, val);
      return;
    }
    case OT_INSTANCE:
    case OT_USERDATA: {
      SQObjectPtr mm, dummy;
      SQObjectPtr args[2] = {key, val};
      if (GetMetaMethod(self, MT_NEWSLOT, mm)) {
        if (!CallMetaMethod(mm, self, 2, args, dummy)) throw SQException();
        return;
      }
      Raise_Error("class instances do not support the new slot operator");
    }
    case OT_CLASS:
      if (!_class(self)->NewSlot(_ss(this), key, val, bstatic))
        Raise_Error("trying to modify a class that has already been instantiated");
      return;
    default: Raise_Error("indexing %s with %s", sq_typename(self), sq_typename(key));
  }
}

// res receives the removed value, or whatever `_delslot` returned when there is one.
void SQVM::DeleteSlot(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& res) {
  switch (type(self)) {
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
      SQObjectPtr mm;
      // `_delslot` takes precedence even for a key the table holds, and it then has to do the
      // removal itself. Without it only tables can lose a slot.
      if (GetMetaMethod(self, MT_DELSLOT, mm)) {
        if (!CallMetaMethod(mm, self, 1, &key, res)) throw SQException();
        return;
      }
      if (type(self) != OT_TABLE) Raise_Error("cannot delete a slot from %s", sq_typename(self));
      SQTable::HashNode* n = _table(self)->GetNode(key);
      if (!n) Raise_IdxError(key);
      // The value must be copied out before Remove, which gives up the node n points to.
      res = n->val;
      _table(self)->Remove(key);
      return;
    }
    default: Raise_Error("attempt to delete a slot from a %s", sq_typename(self));
  }
}

void SQVM::Clone(const SQObjectPtr& self, SQObjectPtr& target) {
  switch (type(self)) {
    case OT_TABLE: target = SQObjectPtr(_table(self)->Clone()); break;
    case OT_INSTANCE: target = SQObjectPtr(_instance(self)->Clone()); break;
    // Arrays have no metamethods, so they skip the `_cloned` step below.
    case OT_ARRAY: target = SQObjectPtr(_array(self)->Clone()); return;
    default: Raise_Error("cloning a %s", sq_typename(self));
  }
  SQObjectPtr mm, dummy;
  // `_cloned` runs on the new copy, with the original as its argument. target is already set by
  // then, even if the call fails.
  if (GetMetaMethod(target, MT_CLONED, mm) && !CallMetaMethod(mm, target, 1, &self, dummy)) throw SQException();
}

// text may point into o's own string, into buf or into the string held by keep, so all three must
// outlive its use. No string object is made for numbers.
SQInteger SQVM::TextOf(const SQObjectPtr& o, SQChar (&buf)[64], SQObjectPtr& keep, const SQChar*& text) {
  switch (type(o)) {
    case OT_STRING: text = _stringval(o); return _string(o)->_len;
    case OT_INTEGER: text = buf; return IntToText(buf, _integer(o));
    case OT_FLOAT: text = buf; return FormatFloat(buf, sizeof(buf), _float(o));
    default:
      ToString(o, keep);
      text = _stringval(keep);
      return _string(keep)->_len;
  }
}

void SQVM::StringCat(const SQObjectPtr& str, const SQObjectPtr& obj, SQObjectPtr& dest) {
  SQChar abuf[64], bbuf[64];
  SQObjectPtr akeep, bkeep;
  const SQChar *a, *b;
  SQInteger la = TextOf(str, abuf, akeep, a);
  SQInteger lb = TextOf(obj, bbuf, bkeep, b);
  // Written as a subtraction so that the sum of the two lengths cannot overflow before it is
  // checked.
  if (lb > kMaxStringLength - la) Raise_Error("out of memory");
  // The text joined counts against the call's budget by its length: a loop
  // that doubles a string reaches megabytes within a few counted jumps, and
  // every further join copies and hashes all of it again.
  if (_opsbudget && (_opsleft -= (la + lb) / kStringBytesPerOp) <= 0) Raise_Error("instruction limit exceeded");
  // Both pieces go straight to the string table with no joined temporary. dest is assigned only
  // after the new string exists, so it may be the same slot as either operand.
  dest = SQObjectPtr(_ss(this)->_stringtable->Add(a, la, b, lb));
}

// Numbers are handled first, then `+` with a string on either side, then the left operand's
// metamethod. A table plus a string is therefore a join using `_tostring`, not a call of `_add`.
void SQVM::ArithOp(SQInteger op, SQObjectPtr& trg, const SQObjectPtr& o1, const SQObjectPtr& o2) {
  if (sq_isnumeric(o1) && sq_isnumeric(o2)) {
    if (type(o1) == OT_INTEGER && type(o2) == OT_INTEGER) {
      // Unsigned copies make overflow wrap instead of being undefined: 2147483647 + 1 gives
      // -2147483648.
      SQUnsignedInteger a = (SQUnsignedInteger)_integer(o1), b = (SQUnsignedInteger)_integer(o2);
      SQInteger ia = _integer(o1), ib = _integer(o2);
      switch (op) {
        case '+': trg = (SQInteger)(a + b); return;
        case '-': trg = (SQInteger)(a - b); return;
        case '*': trg = (SQInteger)(a * b); return;
        case '/':
          if (ib == 0) Raise_Error("division by zero");
          // The lowest integer divided by -1 does not fit the type and can trap on some
          // processors, so the dividend is returned. Other quotients are cut towards zero: -7 / 2
          // is -3.
          trg = (ia == (SQInteger)0x80000000 && ib == -1) ? ia : ia / ib;
          return;
        default:
          if (ib == 0) Raise_Error("modulo by zero");
          // Any integer modulo -1 is 0; answering directly avoids the same overflow. Otherwise the
          // sign follows the dividend: -7 % 3 is -1.
          trg = (ib == -1) ? 0 : ia % ib;
          return;
      }
    }
    // One float operand is enough to make the operation a float one. Division by zero raises no
    // error here, unlike the integer case.
    SQFloat a = tofloat(o1), b = tofloat(o2);
    switch (op) {
      case '+': trg = (SQFloat)(a + b); return;
      case '-': trg = (SQFloat)(a - b); return;
      case '*': trg = (SQFloat)(a * b); return;
      case '/': trg = (SQFloat)(a / b); return;
      default: trg = (SQFloat)fmod((double)a, (double)b); return;
    }
  }
  if (op == '+' && (type(o1) == OT_STRING || type(o2) == OT_STRING)) {
    StringCat(o1, o2, trg);
    return;
  }
  SQObjectPtr mm;
  // Only the left operand's metamethod is looked up. If the call fails, control falls to the arith
  // error below, and trg is untouched because the result went to a local first.
  if (is_delegable(o1) && GetMetaMethod(o1, ArithMetaMethodFor(op), mm)) {
    SQObjectPtr res;
    if (CallMetaMethod(mm, o1, 1, &o2, res)) {
      trg = std::move(res);
      return;
    }
  }
  Raise_Error("arith op %c on between '%s' and '%s'", (char)op, sq_typename(o1), sq_typename(o2));
}

void SQVM::BitwiseOp(SQInteger op, SQObjectPtr& trg, const SQObjectPtr& o1, const SQObjectPtr& o2) {
  if (type(o1) != OT_INTEGER || type(o2) != OT_INTEGER)
    Raise_Error("bitwise op between '%s' and '%s'", sq_typename(o1), sq_typename(o2));
  SQInteger a = _integer(o1), b = _integer(o2);
  switch (op) {
    case BW_AND: trg = (SQInteger)(a & b); return;
    case BW_OR: trg = (SQInteger)(a | b); return;
    case BW_XOR: trg = (SQInteger)(a ^ b); return;
    // The shift count is taken modulo 32, so shifting by 33 shifts by 1. Unsigned arithmetic keeps
    // the shift of a negative number well defined.
    case BW_SHIFTL: trg = (SQInteger)((SQUnsignedInteger)a << (b & 31)); return;
    // This shift keeps the sign, while the default case fills with zeros: -8 shifted right by 1
    // gives -4 here and 2147483644 there.
    case BW_SHIFTR: trg = (SQInteger)(a >> (b & 31)); return;
    default: trg = (SQInteger)((SQUnsignedInteger)a >> (b & 31)); return;
  }
}

void SQVM::NegOp(SQObjectPtr& trg, const SQObjectPtr& o) {
  switch (type(o)) {
    // Negation wraps, so the lowest integer negates to itself.
    case OT_INTEGER: trg = (SQInteger)(0u - (SQUnsignedInteger)_integer(o)); return;
    case OT_FLOAT: trg = -_float(o); return;
    case OT_TABLE:
    case OT_USERDATA:
    case OT_INSTANCE: {
      SQObjectPtr mm, res;
      if (GetMetaMethod(o, MT_UNM, mm)) {
        // Unlike the binary operators, a failing `_unm` passes its own error on.
        if (!CallMetaMethod(mm, o, 0, nullptr, res)) throw SQException();
        trg = std::move(res);
        return;
      }
      break;
    }
    default: break;
  }
  Raise_Error("attempt to negate a %s", sq_typename(o));
}

// Gives a negative, zero or positive result. The value from `_cmp` is returned as it is, so
// callers must test the sign and not compare with 1 or -1.
SQInteger SQVM::ObjCmp(const SQObjectPtr& o1, const SQObjectPtr& o2) {
  if (type(o1) == type(o2)) {
    // Identical values are equal before any `_cmp` is considered, so an object compared with
    // itself never calls it.
    if (_rawval(o1) == _rawval(o2)) return 0;
    switch (type(o1)) {
      case OT_STRING: {
        int r = strcmp(_stringval(o1), _stringval(o2));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
      }
      case OT_INTEGER: {
        SQInteger d = (SQInteger)((SQUnsignedInteger)_integer(o1) - (SQUnsignedInteger)_integer(o2));
        return d < 0 ? -1 : 1;
      }
      case OT_FLOAT: return _float(o1) < _float(o2) ? -1 : 1;
      case OT_TABLE:
      case OT_USERDATA:
      case OT_INSTANCE: {
        SQObjectPtr mm, res;
        if (GetMetaMethod(o1, MT_CMP, mm)) {
          if (!CallMetaMethod(mm, o1, 1, &o2, res)) throw SQException();
          if (type(res) != OT_INTEGER) Raise_Error("_cmp must return an integer");
          return _integer(res);
        }
        break;
      }
      case OT_BOOL: return _integer(o1) < _integer(o2) ? -1 : 1;
      default: break;
    }
    // Objects without an ordering of their own compare by raw value, in effect by address. The
    // order holds while both live but says nothing of their contents.
    return _rawval(o1) < _rawval(o2) ? -1 : 1;
  }
  if (sq_isnumeric(o1) && sq_isnumeric(o2)) {
    SQFloat a = tofloat(o1), b = tofloat(o2);
    if (a == b) return 0;
    return a < b ? -1 : 1;
  }
  // Null sorts below values of other types; any other mix that is not numeric is an error.
  if (type(o1) == OT_NULL) return -1;
  if (type(o2) == OT_NULL) return 1;
  Raise_CompareError(o1, o2);
}

bool SQVM::CmpOp(SQInteger op, const SQObjectPtr& o1, const SQObjectPtr& o2) {
  return sq_cmpholds(op, ObjCmp(o1, o2));
}

// Runs no metamethods and raises no error. Objects are equal only if they are the same object, so
// strings rely on equal texts sharing one. An integer and a float compare as floats: 1 equals 1.0.
bool SQVM::IsEqual(const SQObjectPtr& o1, const SQObjectPtr& o2) const {
  if (type(o1) == type(o2)) return _rawval(o1) == _rawval(o2);
  if (sq_isnumeric(o1) && sq_isnumeric(o2)) return tofloat(o1) == tofloat(o2);
  return false;
}

bool SQVM::Exists(const SQObjectPtr& key, const SQObjectPtr& obj) {
  SQObjectPtr tmp;
  // Being raw, the test finds slots in the object and its delegates, but not what `_get`, built-in
  // methods or the root table would supply.
  return Get(obj, key, tmp, true, false);
}

void SQVM::ToString(const SQObjectPtr& o, SQObjectPtr& res) {
  char buf[64];
  switch (type(o)) {
    case OT_STRING: res = o; return;
    case OT_FLOAT: {
      int n = FormatFloat(buf, sizeof(buf), _float(o));
      res = SQObjectPtr(SQString::Create(_ss(this), buf, n));
      return;
    }
    case OT_INTEGER: res = SQObjectPtr(SQString::Create(_ss(this), buf, IntToText(buf, _integer(o)))); return;
    case OT_BOOL: res = _ss(this)->Str(_integer(o) ? "true" : "false"); return;
    case OT_TABLE:
    case OT_USERDATA:
    case OT_INSTANCE: {
      SQObjectPtr mm, out;
      // A `_tostring` that fails or returns something other than a string is ignored, and the type
      // and address form below is used.
      if (GetMetaMethod(o, MT_TOSTRING, mm) && CallMetaMethod(mm, o, 0, nullptr, out) && type(out) == OT_STRING) {
        res = out;
        return;
      }
      break;
    }
    default: break;
  }
  // Null has no object behind it, so its address is given as 0. Others are cut to 32 bits to fit
  // the eight hex digits.
  SQUnsignedInteger addr = type(o) == OT_NULL ? 0 : (SQUnsignedInteger)(uintptr_t)_refcounted(o);
  res = SQObjectPtr(FormatStr(_ss(this), "(%s : 0x%08X)", sq_typename(o), addr));
}

// Short text of a value for error messages. It runs no metamethods, so building a message cannot
// raise a second error from a script. The callers here put the result in an SQObjectPtr to hold it
// while they format.
SQString* SQVM::PrintObjVal(const SQObject& o) {
  switch (type(o)) {
    case OT_STRING: return _string(o);
    case OT_INTEGER: {
      char buf[16];
      return SQString::Create(_ss(this), buf, IntToText(buf, _integer(o)));
    }
    case OT_FLOAT: return FormatStr(_ss(this), "%.14g", (double)_float(o));
    default: return SQString::Create(_ss(this), sq_typename(o));
  }
}

void SQVM::TypeOf(const SQObjectPtr& obj, SQObjectPtr& dest) {
  SQObjectPtr mm;
  if (is_delegable(obj) && GetMetaMethod(obj, MT_TYPEOF, mm)) {
    // Whatever `_typeof` returns becomes the result; it is not required to be a string.
    if (!CallMetaMethod(mm, obj, 0, nullptr, dest)) throw SQException();
    return;
  }
  dest = _ss(this)->Str(sq_typename(obj));
}

void SQVM::Raise_IdxError(const SQObject& o) {
  SQObjectPtr keep(PrintObjVal(o));
  Raise_Error("the index '%.50s' does not exist", _stringval(keep));
}

void SQVM::Raise_CompareError(const SQObject& o1, const SQObject& o2) {
  SQObjectPtr a(PrintObjVal(o1)), b(PrintObjVal(o2));
  Raise_Error("comparsion between '%.50s' and '%.50s'", _stringval(a), _stringval(b));
}

void SQVM::Raise_ParamTypeError(SQInteger nparam, SQInteger typemask, SQInteger type) {
  std::string exptypes;
  for (SQInteger n = 0; n < 32; n++) {
    // Each set bit of the mask stands for one accepted type, and the names are joined with '|'.
    SQInteger mask = 1 << n;
    if (typemask & mask) {
      if (!exptypes.empty()) exptypes += "|";
      exptypes += sq_idtype2name(mask);
    }
  }
  Raise_Error("parameter %d has an invalid type '%s' ; expected: '%s'", nparam, sq_idtype2name(type),
              exptypes.c_str());
}

SQInstance* SQVM::CreateClassInstance(SQClass* theclass) { return theclass->CreateInstance(); }

// itr carries the state between steps. For most types it is the next position, starting at 0 when
// it is not yet an integer; for userdata and instances it is the last key `_nexti` returned. On
// false, the caller must not rely on key and val.
bool SQVM::ForEachNext(const SQObjectPtr& o, SQObjectPtr& key, SQObjectPtr& val, SQObjectPtr& itr) {
  SQInteger pos = type(itr) == OT_INTEGER ? _integer(itr) : 0;
  switch (type(o)) {
    case OT_TABLE: pos = _table(o)->Next(pos, key, val); break;
    case OT_ARRAY: pos = _array(o)->Next(pos, key, val); break;
    case OT_CLASS: pos = _class(o)->Next(pos, key, val); break;
    case OT_STRING:
      if (pos >= _string(o)->_len) return false;
      key = pos;
      val = (SQInteger)(signed char)_stringval(o)[pos];
      pos++;
      break;
    case OT_USERDATA:
    case OT_INSTANCE: {
      SQObjectPtr mm, next;
      if (!GetMetaMethod(o, MT_NEXTI, mm)) Raise_Error("_nexti failed");
      // `_nexti` gets the previous key and returns the next one, or null to finish. The value is
      // then fetched with an ordinary Get, which may call `_get`.
      if (!CallMetaMethod(mm, o, 1, &itr, next)) throw SQException();
      if (type(next) == OT_NULL) return false;
      if (!Get(o, next, val, false, false)) Raise_Error("_nexti returned an invalid idx");
      key = next;
      itr = next;
      return true;
    }
    case OT_GENERATOR: {
      SQGenerator* gen = _generator(o);
      if (gen->_state == SQGenerator::eDead) return false;
      SQObjectPtr res;
      if (!ResumeGenerator(gen, res, false)) throw SQException();
      // Checked again after resuming because a generator that runs to its end yields nothing more:
      // its final result is dropped rather than delivered as an element.
      if (gen->_state == SQGenerator::eDead) return false;
      // The key counts the yields: 0, 1, 2 and so on.
      key = pos;
      val = std::move(res);
      pos++;
      break;
    }
    default: Raise_Error("cannot iterate %s", sq_typename(o));
  }
  // The Next methods signal the end with -1; itr is then left at its old position.
  if (pos == -1) return false;
  itr = pos;
  return true;
}
