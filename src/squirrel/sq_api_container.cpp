// The C API of containers: deleting slots, iteration, the array
// operations, delegates, cloning, clearing and weak references.
#include "squirrel/sq_vm.h"
#include "squirrel/squirrel.h"

namespace {

SQTable* TableAt(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr* o = sq_stackgettyped(v, idx, OT_TABLE, "the object is not a table");
  return o ? _table(*o) : nullptr;
}

SQArray* ArrayAt(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr* o = sq_stackgettyped(v, idx, OT_ARRAY, "the object is not an array");
  return o ? _array(*o) : nullptr;
}

// The key on top of the stack becomes the removed value, or goes away.
void ReplaceKey(HSQUIRRELVM v, SQBool pushval, const SQObjectPtr& removed) {
  // Overwriting in place keeps the stack height, while the other branch lowers it by one.
  if (pushval) v->GetUp(-1) = removed;
  else v->Pop();
}

}  // namespace

// Goes through the VM's DeleteSlot, which can throw; the exception is turned into SQ_ERROR here so
// that it does not reach the C caller. On failure the key stays on the stack.
SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
  SQTable* t = TableAt(v, idx);
  if (!t) return SQ_ERROR;
  // These are counted copies, so the table and the key stay alive during the call whatever happens
  // to their stack slots.
  SQObjectPtr self(t), key = v->GetUp(-1), removed;
  if (type(key) == OT_NULL) return sq_throwerror(v, "null is not a valid key");
  try {
    v->DeleteSlot(self, key, removed);
  } catch (const SQException&) {
    return SQ_ERROR;
  }
  ReplaceKey(v, pushval, removed);
  return SQ_OK;
}

// Works on the table directly, without the VM. A missing key is no error: removed stays null, and
// with pushval that null replaces the key.
SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
  SQTable* t = TableAt(v, idx);
  if (!t) return SQ_ERROR;
  SQObjectPtr self(t), key = v->GetUp(-1), removed;
  if (type(key) == OT_NULL) return sq_throwerror(v, "null is not a valid key");
  if (t->Get(key, removed)) t->Remove(key);
  ReplaceKey(v, pushval, removed);
  return SQ_OK;
}

// Expects the iterator on top. Success updates it and pushes the key and the value above it, so
// the caller must pop those two before the next call. The end of the iteration and a thrown error
// both come back as SQ_ERROR, with the stack unchanged.
SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr o = sq_stackget(v, idx);
  if (type(o) == OT_GENERATOR) return sq_throwerror(v, "cannot iterate a generator");
  SQObjectPtr key, val, itr = v->GetUp(-1);
  try {
    if (!v->ForEachNext(o, key, val, itr)) return SQ_ERROR;
  } catch (const SQException&) {
    return SQ_ERROR;
  }
  // Must come before the pushes, because afterwards -1 would no longer be the iterator.
  v->GetUp(-1) = itr;
  v->Push(key);
  v->Push(val);
  return SQ_OK;
}

// idx is resolved while the value is still on the stack, so an array directly below the value is
// at -2.
SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  a->_values.push_back(v->GetUp(-1));
  v->Pop();
  return SQ_OK;
}

// With pushval false the last element is simply dropped. An empty array is an error either way.
SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  SQObjectPtr popped;
  if (!a->Pop(popped)) return sq_throwerror(v, "empty array");
  if (pushval) v->Push(popped);
  return SQ_OK;
}

// Growing fills with null and shrinking drops the tail. A size of 67108864 (1 << 26) is still
// accepted; one more gives "out of memory".
SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  if (const SQChar* err = a->Resize(newsize, SQObjectPtr())) return sq_throwerror(v, err);
  return SQ_OK;
}

SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  a->Reverse();
  return SQ_OK;
}

// The element is moved into removed first, so its reference is dropped only after the array has
// closed the gap.
SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  SQObjectPtr removed;
  if (!a->Remove(itemidx, removed)) return sq_throwerror(v, "index out of range");
  return SQ_OK;
}

// destpos may equal the size, which appends: an array of three accepts 0 to 3. The value is popped
// even when the position is out of range; it stays only if idx is not an array.
SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos) {
  SQArray* a = ArrayAt(v, idx);
  if (!a) return SQ_ERROR;
  bool ok = a->Insert(destpos, v->GetUp(-1));
  v->Pop();
  return ok ? SQ_OK : sq_throwerror(v, "index out of range");
}

// Takes the delegate from the top, where null removes the current one. On error it stays on the
// stack.
SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr self = sq_stackget(v, idx), d = v->GetUp(-1);
  if (type(self) != OT_TABLE && type(self) != OT_USERDATA)
    return sq_throwerror(v, "only tables and userdata have delegates");
  if (type(d) != OT_TABLE && type(d) != OT_NULL) return sq_throwerror(v, "only tables can be delegates");
  if (!_delegable(self)->SetDelegate(type(d) == OT_TABLE ? _table(d) : nullptr))
    return sq_throwerror(v, "delegate cycle detected");
  v->Pop();
  return SQ_OK;
}

// An object without a delegate pushes null and succeeds.
SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr& self = sq_stackget(v, idx);
  if (type(self) != OT_TABLE && type(self) != OT_USERDATA)
    return sq_throwerror(v, "only tables and userdata have delegates");
  SQTable* d = _delegable(self)->_delegate;
  v->Push(d ? SQObjectPtr(d) : SQObjectPtr());
  return SQ_OK;
}

SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t) {
  const SQObjectPtr* d = _ss(v)->DefaultDelegate(t);
  if (!d) return sq_throwerror(v, "the type doesn't have a default delegate");
  v->Push(*d);
  return SQ_OK;
}

// The copy is pushed only if Clone did not throw, so failure leaves the stack as it was.
SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr o = sq_stackget(v, idx), copy;
  try {
    v->Clone(o, copy);
  } catch (const SQException&) {
    return SQ_ERROR;
  }
  v->Push(copy);
  return SQ_OK;
}

// Empties the container in place, so other references to the same table or array see it empty as
// well.
SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr& o = sq_stackget(v, idx);
  switch (type(o)) {
    case OT_TABLE: _table(o)->Clear(); return SQ_OK;
    case OT_ARRAY: _array(o)->_values.clear(); return SQ_OK;
    default: return sq_throwerror(v, "clear only works on table and array");
  }
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx) { v->Push(sq_weakrefof(sq_stackget(v, idx))); }

// Pushes the target and leaves the weak reference itself in its slot.
SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) != OT_WEAKREF) return sq_throwerror(v, "the object must be a weakref");
  v->Push(SQObjectPtr(_weakref(o)->_obj));
  return SQ_OK;
}
