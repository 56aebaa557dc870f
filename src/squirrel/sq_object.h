// Tagged values and the reference-counted object base shared by every part
// of the engine. SQObjectPtr is a counted handle; collectable objects (those
// that can form cycles) also sit in the shared state's chain for the cycle
// collector.
#pragma once

// Standard headers come before the short accessor macros below.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "squirrel/squirrel.h"

struct SQSharedState;
struct SQObjectPtr;

#define type(obj) ((obj)._type)
#define is_delegable(t) (type(t) & SQOBJECT_DELEGABLE)
#define raw_type(obj) _RAW_TYPE((obj)._type)
#define _integer(obj) ((obj)._unVal.nInteger)
#define _float(obj) ((obj)._unVal.fFloat)
#define _string(obj) ((obj)._unVal.pString)
#define _table(obj) ((obj)._unVal.pTable)
#define _array(obj) ((obj)._unVal.pArray)
#define _closure(obj) ((obj)._unVal.pClosure)
#define _generator(obj) ((obj)._unVal.pGenerator)
#define _nativeclosure(obj) ((obj)._unVal.pNativeClosure)
#define _userdata(obj) ((obj)._unVal.pUserData)
#define _userpointer(obj) ((obj)._unVal.pUserPointer)
#define _thread(obj) ((obj)._unVal.pThread)
#define _funcproto(obj) ((obj)._unVal.pFunctionProto)
#define _class(obj) ((obj)._unVal.pClass)
#define _instance(obj) ((obj)._unVal.pInstance)
#define _delegable(obj) ((SQDelegable*)(obj)._unVal.pDelegable)
#define _weakref(obj) ((obj)._unVal.pWeakRef)
#define _refcounted(obj) ((obj)._unVal.pRefCounted)
#define _rawval(obj) ((obj)._unVal.raw)
#define _stringval(obj) (obj)._unVal.pString->_val
#define tofloat(num) ((type(num) == OT_INTEGER) ? (SQFloat)_integer(num) : _float(num))
#define tointeger(num) ((type(num) == OT_FLOAT) ? sq_float_to_int(_float(num)) : _integer(num))

// The value word of an integer, float or bool: its bits zero-extended to the
// whole word, written in one store. Clearing the word and then writing the
// low half makes the next whole-word read of it (any copy) wait for both
// stores to drain.
inline uint64_t sq_rawint(SQInteger n) { return (uint32_t)n; }
inline uint64_t sq_rawfloat(SQFloat f) {
  uint32_t bits;
  memcpy(&bits, &f, sizeof(bits));
  return bits;
}
// Replaces the value of an object already holding an integer.
inline void sq_setintval(SQObject& o, SQInteger n) { o._unVal.raw = sq_rawint(n); }

// Float to integer as 32-bit Squirrel 2.2 does it: truncation, and the
// x86 "integer indefinite" value when out of range.
inline SQInteger sq_float_to_int(SQFloat f) {
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return (SQInteger)0x80000000u;
  return (SQInteger)f;
}

struct SQRefCounted {
  SQUnsignedInteger _uiRef = 0;
  struct SQWeakRef* _weakref = nullptr;
  virtual ~SQRefCounted();
  virtual void Release() = 0;
  SQWeakRef* GetWeakRef(SQObjectType type);
};

// Frees an object whose count reached zero. Long chains are released
// iteratively so that dropping a million-element linked list cannot
// overflow the C stack.
void sq_releaseobject(SQRefCounted* o);

#define __AddRef(type, unval) \
  if (ISREFCOUNTED(type)) { unval.pRefCounted->_uiRef++; }
#define __Release(type, unval) \
  if (ISREFCOUNTED(type) && (--unval.pRefCounted->_uiRef == 0)) { sq_releaseobject(unval.pRefCounted); }

struct SQObjectPtr : public SQObject {
  SQObjectPtr() {
    _type = OT_NULL;
    _unVal.raw = 0;
  }
  SQObjectPtr(const SQObjectPtr& o) {
    _type = o._type;
    _unVal = o._unVal;
    __AddRef(_type, _unVal);
  }
  SQObjectPtr(const SQObject& o) {
    _type = o._type;
    _unVal = o._unVal;
    __AddRef(_type, _unVal);
  }
  SQObjectPtr(SQObjectPtr&& o) noexcept {
    _type = o._type;
    _unVal = o._unVal;
    o._type = OT_NULL;
    o._unVal.raw = 0;
  }
#define SQ_REFOBJ_CTOR(T, OT, field) \
  SQObjectPtr(T* x) {               \
    _unVal.raw = 0;                 \
    _type = OT;                     \
    _unVal.field = x;               \
    _unVal.pRefCounted->_uiRef++;   \
  }
  SQ_REFOBJ_CTOR(SQTable, OT_TABLE, pTable)
  SQ_REFOBJ_CTOR(SQArray, OT_ARRAY, pArray)
  SQ_REFOBJ_CTOR(SQClosure, OT_CLOSURE, pClosure)
  SQ_REFOBJ_CTOR(SQNativeClosure, OT_NATIVECLOSURE, pNativeClosure)
  SQ_REFOBJ_CTOR(SQGenerator, OT_GENERATOR, pGenerator)
  SQ_REFOBJ_CTOR(SQString, OT_STRING, pString)
  SQ_REFOBJ_CTOR(SQUserData, OT_USERDATA, pUserData)
  SQ_REFOBJ_CTOR(SQVM, OT_THREAD, pThread)
  SQ_REFOBJ_CTOR(SQFunctionProto, OT_FUNCPROTO, pFunctionProto)
  SQ_REFOBJ_CTOR(SQClass, OT_CLASS, pClass)
  SQ_REFOBJ_CTOR(SQInstance, OT_INSTANCE, pInstance)
  SQ_REFOBJ_CTOR(SQWeakRef, OT_WEAKREF, pWeakRef)
#undef SQ_REFOBJ_CTOR
  SQObjectPtr(SQInteger n) {
    _type = OT_INTEGER;
    _unVal.raw = sq_rawint(n);
  }
  SQObjectPtr(SQFloat f) {
    _type = OT_FLOAT;
    _unVal.raw = sq_rawfloat(f);
  }
  SQObjectPtr(bool b) {
    _type = OT_BOOL;
    _unVal.raw = b ? 1 : 0;
  }
  static SQObjectPtr UserPointer(SQUserPointer p) {
    SQObjectPtr o;
    o._type = OT_USERPOINTER;
    o._unVal.pUserPointer = p;
    return o;
  }
  ~SQObjectPtr() { __Release(_type, _unVal); }
  SQObjectPtr& operator=(const SQObjectPtr& obj) {
    SQObjectType tOldType = _type;
    SQObjectValue unOldVal = _unVal;
    _unVal = obj._unVal;
    _type = obj._type;
    __AddRef(_type, _unVal);
    __Release(tOldType, unOldVal);
    return *this;
  }
  SQObjectPtr& operator=(SQObjectPtr&& obj) noexcept {
    if (this == &obj) return *this;
    SQObjectType tOldType = _type;
    SQObjectValue unOldVal = _unVal;
    _unVal = obj._unVal;
    _type = obj._type;
    obj._type = OT_NULL;
    obj._unVal.raw = 0;
    __Release(tOldType, unOldVal);
    return *this;
  }
  SQObjectPtr& operator=(const SQObject& obj) { return *this = SQObjectPtr(obj); }
  SQObjectPtr& operator=(SQInteger n) {
    __Release(_type, _unVal);
    _type = OT_INTEGER;
    _unVal.raw = sq_rawint(n);
    return *this;
  }
  SQObjectPtr& operator=(SQFloat f) {
    __Release(_type, _unVal);
    _type = OT_FLOAT;
    _unVal.raw = sq_rawfloat(f);
    return *this;
  }
  void Null() {
    SQObjectType tOldType = _type;
    SQObjectValue unOldVal = _unVal;
    _type = OT_NULL;
    _unVal.raw = 0;
    __Release(tOldType, unOldVal);
  }
};

// For values held bare (as SQObject) that own one reference: gives it to
// `dest`, releasing what dest held, or lets it go.
inline void sq_moveinto(SQObjectPtr& dest, const SQObject& o) {
  SQObject old = dest;
  dest._type = o._type;
  dest._unVal = o._unVal;
  __Release(old._type, old._unVal);
}
inline void sq_releasevalue(const SQObject& o) { __Release(o._type, o._unVal); }

inline bool sq_isfalse(const SQObject& o) {
  switch (type(o)) {
    case OT_NULL: return true;
    case OT_INTEGER:
    case OT_BOOL: return _integer(o) == 0;
    case OT_FLOAT: return _float(o) == 0.0f;
    default: return false;
  }
}

// Raw identity: same type and same bits. Floats compare by bits here, which
// is what the language's `==` does between two floats.
inline bool sq_rawequal(const SQObject& a, const SQObject& b) {
  return type(a) == type(b) && _rawval(a) == _rawval(b);
}

enum SQMetaMethod {
  MT_ADD,
  MT_SUB,
  MT_MUL,
  MT_DIV,
  MT_UNM,
  MT_MODULO,
  MT_SET,
  MT_GET,
  MT_TYPEOF,
  MT_NEXTI,
  MT_CMP,
  MT_CALL,
  MT_CLONED,
  MT_NEWSLOT,
  MT_DELSLOT,
  MT_TOSTRING,
  MT_NEWMEMBER,
  MT_INHERITED,
  MT_LAST
};

// Objects that can be part of a reference cycle. The collector marks from
// the roots and empties every unreached object, which breaks the cycles so
// reference counting frees them.
struct SQCollectable : public SQRefCounted {
  SQCollectable* _next = nullptr;
  SQCollectable* _prev = nullptr;
  SQSharedState* _sharedstate = nullptr;
  bool _marked = false;
  explicit SQCollectable(SQSharedState* ss);
  ~SQCollectable() override;
  virtual void Mark(std::vector<SQCollectable*>& gray) = 0;
  virtual void Finalize() = 0;
};

struct SQDelegable : public SQCollectable {
  SQTable* _delegate = nullptr;
  explicit SQDelegable(SQSharedState* ss) : SQCollectable(ss) {}
  bool SetDelegate(SQTable* m);
  bool GetMetaMethod(SQVM* v, SQMetaMethod mm, SQObjectPtr& res);
};

// Weak reference: the target object points back at it so it can clear it
// when the target dies.
struct SQWeakRef : public SQRefCounted {
  SQObject _obj;
  void Release() override;
};

// The weak reference to `o`, or `o` itself when it is not reference
// counted (numbers, bools, null and user pointers).
SQObjectPtr sq_weakrefof(const SQObject& o);

const SQChar* sq_gettypename(SQObjectType type);
#define sq_typename(o) sq_gettypename(type(o))

// Objects are collectable exactly when they can hold other objects.
inline bool sq_iscollectable(SQObjectType t) {
  switch (t) {
    case OT_TABLE:
    case OT_ARRAY:
    case OT_USERDATA:
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
    case OT_GENERATOR:
    case OT_THREAD:
    case OT_CLASS:
    case OT_INSTANCE: return true;
    default: return false;
  }
}

inline void sq_markobject(const SQObject& o, std::vector<SQCollectable*>& gray) {
  if (!sq_iscollectable(type(o))) return;
  SQCollectable* c = static_cast<SQCollectable*>(_refcounted(o));
  if (!c->_marked) {
    c->_marked = true;
    gray.push_back(c);
  }
}
