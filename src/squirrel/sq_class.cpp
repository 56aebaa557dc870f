// Classes and instances: member layout, inheritance by copying the base's
// members at declaration time, locking on first instantiation.
#include "squirrel/sq_class.h"

#include "squirrel/sq_state.h"

// Keeps a name table per class whose integer entries pack a kind bit and a slot, the slot indexing
// either _defaultvalues or _methods. NewSlot fills these while the class is being declared;
// CreateInstance then locks the class and its bases and copies the field defaults into the new
// instance. Instances resolve names through the class's table, reading fields from their own
// _values and methods from the class, so slot numbers must stay fixed once instances exist. Bases,
// member tables and classes are held as raw pointers counted by hand through _uiRef, and whoever
// drops the last count must release the object.
SQClass::SQClass(SQSharedState* ss, SQClass* base) : SQCollectable(ss), _base(base), _serial(++ss->_classserials) {
  if (base) {
    base->_uiRef++;
    // The cloned table keeps the base's slot numbers, so both vectors have to be copied unchanged.
    // With base fields in slots 0 and 1, the first field added here gets slot 2.
    _members = base->_members->Clone();
    _defaultvalues = base->_defaultvalues;
    _methods = base->_methods;
    for (int n = 0; n < MT_LAST; n++) _metamethods[n] = base->_metamethods[n];
    _constructoridx = base->_constructoridx;
    _typetag = nullptr;
    _udsize = base->_udsize;
  } else {
    _members = SQTable::Create(ss, 0);
  }
  _members->_uiRef++;
}

SQClass::~SQClass() {
  if (_hook) _hook(_typetag, 0);
  Finalize();
  // Finalize still uses _members, so this reference can be dropped only after it.
  if (--_members->_uiRef == 0) sq_releaseobject(_members);
}

void SQClass::Release() { delete this; }

void SQClass::Mark(std::vector<SQCollectable*>& gray) {
  if (_base) sq_markobject(SQObjectPtr(_base), gray);
  sq_markobject(SQObjectPtr(_members), gray);
  for (auto& m : _defaultvalues) {
    sq_markobject(m.val, gray);
    sq_markobject(m.attrs, gray);
  }
  for (auto& m : _methods) {
    sq_markobject(m.val, gray);
    sq_markobject(m.attrs, gray);
  }
  for (auto& m : _metamethods) sq_markobject(m, gray);
  sq_markobject(_attributes, gray);
}

void SQClass::Finalize() {
  _attributes.Null();
  _defaultvalues.clear();
  _methods.clear();
  for (auto& m : _metamethods) m.Null();
  _members->Finalize();
  _constructoridx = -1;
  if (_base) {
    SQClass* b = _base;
    // Cleared before the count drops, so that a second Finalize, such as the destructor's, can't
    // release the base twice.
    _base = nullptr;
    if (--b->_uiRef == 0) sq_releaseobject(b);
  }
}

// A plain value for an existing field replaces its default in place. Functions and statics go to
// _methods, except that a function with a metamethod name lands in _metamethods and gets no table
// entry. Turning a field into a method appends a method slot and leaves the old default behind, so
// other field indices don't shift.
bool SQClass::NewSlot(SQSharedState* ss, const SQObjectPtr& key, const SQObjectPtr& val, bool bstatic) {
  if (_locked) return false;
  bool isfunc = type(val) == OT_CLOSURE || type(val) == OT_NATIVECLOSURE;
  bool shared = isfunc || bstatic;
  SQObjectPtr temp;
  bool exists = _members->Get(key, temp);
  if (exists && (_integer(temp) & kMemberField) && !shared) {
    _defaultvalues[(size_t)(_integer(temp) & kMemberIndexMask)].val = val;
    return true;
  }
  if (shared) {
    SQInteger mmidx;
    if (isfunc && (mmidx = ss->GetMetaMethodIdx(key)) != -1) {
      _metamethods[mmidx] = val;
      return true;
    }
    if (exists && (_integer(temp) & kMemberMethod)) {
      _methods[(size_t)(_integer(temp) & kMemberIndexMask)].val = val;
      return true;
    }
    SQInteger idx = (SQInteger)_methods.size();
    // Overriding an inherited constructor returns above and keeps its slot, so the index copied
    // from the base stays right.
    if (sq_rawequal(key, ss->_constructoridx)) _constructoridx = idx;
    _members->NewSlot(key, SQObjectPtr((SQInteger)(kMemberMethod | idx)));
    _methods.push_back({val, SQObjectPtr()});
    return true;
  }
  _members->NewSlot(key, SQObjectPtr((SQInteger)(kMemberField | (SQInteger)_defaultvalues.size())));
  _defaultvalues.push_back({val, SQObjectPtr()});
  return true;
}

// The pointer refers into a vector, so a later NewSlot that appends a member can invalidate it.
SQClassMember* SQClass::Member(const SQObject& key) {
  SQTable::HashNode* n = _members->GetNode(key);
  if (!n) return nullptr;
  SQInteger idx = _integer(n->val);
  size_t slot = (size_t)(idx & kMemberIndexMask);
  return (idx & kMemberField) ? &_defaultvalues[slot] : &_methods[slot];
}

bool SQClass::Get(const SQObject& key, SQObjectPtr& val) {
  SQClassMember* m = Member(key);
  if (!m) return false;
  val = type(m->val) == OT_WEAKREF ? SQObjectPtr(_weakref(m->val)->_obj) : m->val;
  return true;
}

bool SQClass::GetAttributes(const SQObject& key, SQObjectPtr& outval) {
  SQClassMember* m = type(key) == OT_NULL ? nullptr : Member(key);
  if (type(key) != OT_NULL && !m) return false;
  outval = m ? m->attrs : _attributes;
  return true;
}

bool SQClass::SetAttributes(const SQObject& key, const SQObjectPtr& val, SQObjectPtr* old) {
  SQClassMember* m = type(key) == OT_NULL ? nullptr : Member(key);
  if (type(key) != OT_NULL && !m) return false;
  SQObjectPtr& slot = m ? m->attrs : _attributes;
  if (old) *old = slot;
  slot = val;
  return true;
}

// The position belongs to the member table, and -1 marks the end. Unlike Get, this hands out weak
// references unresolved.
SQInteger SQClass::Next(SQInteger refpos, SQObjectPtr& outkey, SQObjectPtr& outval) const {
  SQObjectPtr idx;
  SQInteger pos = _members->Next(refpos, outkey, idx);
  if (pos == -1) return -1;
  SQInteger n = _integer(idx) & kMemberIndexMask;
  outval = (_integer(idx) & kMemberField) ? _defaultvalues[(size_t)n].val : _methods[(size_t)n].val;
  return pos;
}

SQInstance* SQClass::CreateInstance() {
  // Locking first stops NewSlot from adding fields that this instance's _values would lack.
  Lock();
  return new SQInstance(_sharedstate, this);
}

SQInstance::SQInstance(SQSharedState* ss, SQClass* c) : SQDelegable(ss) {
  _class = c;
  c->_uiRef++;
  _values.reserve(c->_defaultvalues.size());
  for (auto& m : c->_defaultvalues) _values.push_back(m.val);
  if (c->_udsize > 0) {
    _userdata.resize((size_t)c->_udsize);
    // Points into _userdata, which therefore must not be resized afterwards; with size 0 the
    // pointer stays null.
    _userpointer = _userdata.data();
  }
}

SQInstance::~SQInstance() {
  if (_hook) _hook(_userpointer, 0);
  _values.clear();
  if (--_class->_uiRef == 0) sq_releaseobject(_class);
}

void SQInstance::Release() { delete this; }

void SQInstance::Mark(std::vector<SQCollectable*>& gray) {
  sq_markobject(SQObjectPtr(_class), gray);
  for (auto& o : _values) sq_markobject(o, gray);
}

// The class stays attached. With _values empty, the size checks in Get and Set make field access
// return false.
void SQInstance::Finalize() { _values.clear(); }

bool SQInstance::Get(const SQObject& key, SQObjectPtr& val) const {
  SQObjectPtr idx;
  if (!_class->_members->Get(key, idx)) return false;
  SQInteger n = _integer(idx) & kMemberIndexMask;
  if (_integer(idx) & kMemberField) {
    if ((size_t)n >= _values.size()) return false;
    val = _values[(size_t)n];
  } else {
    val = _class->_methods[(size_t)n].val;
  }
  if (type(val) == OT_WEAKREF) val = _weakref(val)->_obj;
  return true;
}

bool SQInstance::Set(const SQObject& key, const SQObjectPtr& val) {
  SQObjectPtr idx;
  if (!_class->_members->Get(key, idx) || !(_integer(idx) & kMemberField)) return false;
  SQInteger n = _integer(idx) & kMemberIndexMask;
  if ((size_t)n >= _values.size()) return false;
  _values[(size_t)n] = val;
  return true;
}

bool SQInstance::InstanceOf(const SQClass* trg) const {
  for (const SQClass* c = _class; c; c = c->_base) {
    if (c == trg) return true;
  }
  return false;
}

// Only the field values carry over: the copy has its own zeroed user-data buffer and a null _hook.
SQInstance* SQInstance::Clone() {
  SQInstance* ni = _class->CreateInstance();
  ni->_values = _values;
  return ni;
}
