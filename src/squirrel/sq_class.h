// Classes, their instances and userdata. A class keeps a member table that
// maps each name to a field slot (copied into every instance) or a method
// slot (shared, also used for statics).
#pragma once

#include "squirrel/sq_object.h"
#include "squirrel/sq_table.h"

struct SQClassMember {
  SQObjectPtr val;
  SQObjectPtr attrs;
};

// Member table values are integers: the kind in the top bits, the slot in
// the rest.
constexpr SQInteger kMemberField = 0x01000000;
constexpr SQInteger kMemberMethod = 0x02000000;
constexpr SQInteger kMemberIndexMask = 0x00FFFFFF;

struct SQClass : public SQCollectable {
  static SQClass* Create(SQSharedState* ss, SQClass* base) { return new SQClass(ss, base); }
  ~SQClass() override;
  void Release() override;
  void Mark(std::vector<SQCollectable*>& gray) override;
  void Finalize() override;

  // Adds or replaces a member; false when the class is already locked.
  bool NewSlot(SQSharedState* ss, const SQObjectPtr& key, const SQObjectPtr& val, bool bstatic);
  // The field default or method slot of a member, or null.
  SQClassMember* Member(const SQObject& key);
  bool Get(const SQObject& key, SQObjectPtr& val);
  bool GetAttributes(const SQObject& key, SQObjectPtr& outval);
  // Null key: the class's own attributes. `old`, when given, receives the
  // attributes replaced.
  bool SetAttributes(const SQObject& key, const SQObjectPtr& val, SQObjectPtr* old = nullptr);
  void Lock() {
    for (SQClass* c = this; c; c = c->_base) c->_locked = true;
  }
  SQInteger Next(SQInteger refpos, SQObjectPtr& outkey, SQObjectPtr& outval) const;
  SQInstance* CreateInstance();

  SQClass* _base;
  SQTable* _members;
  std::vector<SQClassMember> _defaultvalues;
  std::vector<SQClassMember> _methods;
  SQObjectPtr _metamethods[MT_LAST];
  SQObjectPtr _attributes;
  SQUserPointer _typetag = nullptr;
  SQRELEASEHOOK _hook = nullptr;
  // Never reused, unlike an address: member caches recognise the class by it.
  uint64_t _serial;
  SQInteger _constructoridx = -1;
  SQInteger _udsize = 0;
  bool _locked = false;

 private:
  SQClass(SQSharedState* ss, SQClass* base);
};

struct SQInstance : public SQDelegable {
  ~SQInstance() override;
  void Release() override;
  void Mark(std::vector<SQCollectable*>& gray) override;
  void Finalize() override;

  bool Get(const SQObject& key, SQObjectPtr& val) const;
  // The class's member table entry for `key` (its kind and index), or 0.
  SQInteger MemberOf(const SQObject& key) const {
    SQTable::HashNode* n = _class->_members->GetNode(key);
    return n ? _integer(n->val) : 0;
  }
  // The stored value of member `m` (as MemberOf gives it), without
  // weak-reference resolution, for the interpreter's fast paths; null when
  // there is no such member.
  SQObjectPtr* MemberSlot(SQInteger m) {
    size_t slot = (size_t)(m & kMemberIndexMask);
    if (m & kMemberField) return slot < _values.size() ? &_values[slot] : nullptr;
    return (m & kMemberMethod) ? &_class->_methods[slot].val : nullptr;
  }
  // The slot of field `m` (as MemberOf gives it), for the interpreter's fast
  // paths; null when it is not a field.
  SQObjectPtr* FieldSlot(SQInteger m) { return (m & kMemberField) ? MemberSlot(m) : nullptr; }
  // Only fields can be written through an instance.
  bool Set(const SQObject& key, const SQObjectPtr& val);
  bool InstanceOf(const SQClass* trg) const;
  bool GetMetaMethod(SQMetaMethod mm, SQObjectPtr& res) const {
    if (type(_class->_metamethods[mm]) == OT_NULL) return false;
    res = _class->_metamethods[mm];
    return true;
  }
  SQInstance* Clone();

  SQClass* _class;
  std::vector<SQObjectPtr> _values;
  SQUserPointer _userpointer = nullptr;
  SQRELEASEHOOK _hook = nullptr;
  std::vector<unsigned char> _userdata;  // class user-data size bytes

 private:
  friend struct SQClass;
  SQInstance(SQSharedState* ss, SQClass* c);
};

struct SQUserData : public SQDelegable {
  static SQUserData* Create(SQSharedState* ss, SQInteger size) { return new SQUserData(ss, size); }
  ~SQUserData() override {
    SetDelegate(nullptr);
    if (_hook) _hook(_payload.data(), (SQInteger)_payload.size());
  }
  void Release() override { delete this; }
  void Mark(std::vector<SQCollectable*>& gray) override {
    if (_delegate) sq_markobject(SQObjectPtr(_delegate), gray);
  }
  void Finalize() override { SetDelegate(nullptr); }

  std::vector<unsigned char> _payload;
  SQUserPointer _typetag = nullptr;
  SQRELEASEHOOK _hook = nullptr;

 private:
  SQUserData(SQSharedState* ss, SQInteger size) : SQDelegable(ss), _payload((size_t)size) {}
};
