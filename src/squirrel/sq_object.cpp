// Reference counting, weak references, delegation links and type names.
#include "squirrel/sq_object.h"

#include "squirrel/sq_state.h"
#include "squirrel/sq_table.h"
#include "squirrel/sq_vm.h"

// Handles the life of counted objects, from linking into the collector's chain to destruction. A
// count that reaches zero leads to sq_releaseobject, which runs the object's Release and bounds
// the recursion. Destructors then unlink collectables and turn the weak reference to null, so its
// holders never see a dangling pointer.
SQRefCounted::~SQRefCounted() {
  if (_weakref) {
    _weakref->_obj._type = OT_NULL;
    _weakref->_obj._unVal.raw = 0;
  }
}

// Made on first use and shared afterwards. It points at the target without raising its count, so
// it does not keep the target alive.
SQWeakRef* SQRefCounted::GetWeakRef(SQObjectType t) {
  if (!_weakref) {
    _weakref = new SQWeakRef;
    _weakref->_obj._type = t;
    _weakref->_obj._unVal.raw = 0;
    _weakref->_obj._unVal.pRefCounted = this;
  }
  return _weakref;
}

SQObjectPtr sq_weakrefof(const SQObject& o) {
  if (ISREFCOUNTED(type(o))) return SQObjectPtr(_refcounted(o)->GetWeakRef(type(o)));
  return SQObjectPtr(o);
}

void SQWeakRef::Release() {
  // Without this the target's destructor would write to a deleted weak reference. If the target
  // died first, _obj is already null and this is skipped.
  if (ISREFCOUNTED(_obj._type)) _obj._unVal.pRefCounted->_weakref = nullptr;
  delete this;
}

namespace {
// Objects waiting to be freed while an outer release is still running.
thread_local int g_releasedepth = 0;
thread_local std::vector<SQRefCounted*> g_pendingrelease;
constexpr int kMaxReleaseDepth = 64;
}  // namespace

void sq_releaseobject(SQRefCounted* o) {
  // In a linked chain, objects 1 to 64 release nested; the 65th is queued and released once the
  // stack has unwound to depth 1.
  if (g_releasedepth >= kMaxReleaseDepth) {
    g_pendingrelease.push_back(o);
    return;
  }
  g_releasedepth++;
  o->Release();
  if (g_releasedepth == 1) {
    while (!g_pendingrelease.empty()) {
      SQRefCounted* p = g_pendingrelease.back();
      // Popped before Release, which may queue more objects.
      g_pendingrelease.pop_back();
      p->Release();
    }
  }
  g_releasedepth--;
}

SQCollectable::SQCollectable(SQSharedState* ss) : _sharedstate(ss) {
  _next = ss->_gc_chain;
  if (_next) _next->_prev = this;
  ss->_gc_chain = this;
}

SQCollectable::~SQCollectable() {
  // No _prev means this is the head of the chain.
  if (_prev) _prev->_next = _next;
  else _sharedstate->_gc_chain = _next;
  if (_next) _next->_prev = _prev;
}

bool SQDelegable::SetDelegate(SQTable* mt) {
  // Refuses a delegate whose chain leads back here, before anything changes.
  for (SQTable* t = mt; t; t = t->_delegate) {
    if (t == static_cast<SQDelegable*>(this)) return false;
  }
  // Counted before the old one is dropped: setting the same delegate again goes 1, 2, 1 and never
  // reaches zero.
  if (mt) mt->_uiRef++;
  SQTable* old = _delegate;
  _delegate = mt;
  if (old && --old->_uiRef == 0) sq_releaseobject(old);
  return true;
}

bool SQDelegable::GetMetaMethod(SQVM*, SQMetaMethod mm, SQObjectPtr& res) {
  if (!_delegate) return false;
  return _delegate->Get(_sharedstate->_metamethodnames[(size_t)mm], res);
}

const SQChar* sq_gettypename(SQObjectType t) { return sq_idtype2name(_RAW_TYPE(t)); }

const SQChar* sq_idtype2name(SQInteger t) {
  switch (_RAW_TYPE(t)) {
    case _RT_NULL: return "null";
    case _RT_INTEGER: return "integer";
    case _RT_FLOAT: return "float";
    case _RT_BOOL: return "bool";
    case _RT_STRING: return "string";
    case _RT_TABLE: return "table";
    case _RT_ARRAY: return "array";
    case _RT_GENERATOR: return "generator";
    case _RT_CLOSURE:
    case _RT_NATIVECLOSURE: return "function";
    case _RT_USERDATA:
    case _RT_USERPOINTER: return "userdata";
    case _RT_THREAD: return "thread";
    case _RT_FUNCPROTO: return "function";
    case _RT_CLASS: return "class";
    case _RT_INSTANCE: return "instance";
    case _RT_WEAKREF: return "weakref";
    default: return nullptr;
  }
}
