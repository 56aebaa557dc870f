// Hash table with the node layout of Squirrel 2.2 (chained scatter
// table with a moving free pointer). Iteration walks the nodes by index, so
// keeping this layout keeps `foreach` order identical to Squirrel 2.2's.
#pragma once

#include "squirrel/sq_object.h"
#include "squirrel/sq_string.h"

inline SQHash sq_hashkey(const SQObject& key) {
  switch (type(key)) {
    case OT_STRING: return _string(key)->Hash();
    case OT_FLOAT: return (SQHash)sq_float_to_int(_float(key));
    case OT_BOOL:
    case OT_INTEGER: return (SQHash)_integer(key);
    default: return (SQHash)(((uintptr_t)_refcounted(key)) >> 3);
  }
}

struct SQTable : public SQDelegable {
  struct HashNode {
    SQObjectPtr val;
    SQObjectPtr key;
    HashNode* next = nullptr;
  };

  static SQTable* Create(SQSharedState* ss, SQInteger ninitialsize);
  ~SQTable() override;
  void Release() override;
  void Mark(std::vector<SQCollectable*>& gray) override;
  void Finalize() override;

  SQTable* Clone();
  // Own-slot lookup; weak references read back as their target.
  bool Get(const SQObject& key, SQObjectPtr& val) const;
  HashNode* GetNode(const SQObject& key) const {
    // String keys, by far the most common, are tested for first. Empty
    // nodes hold a null key, so null must never match one.
    SQHash h;
    if (type(key) == OT_STRING) h = _string(key)->Hash();
    else if (type(key) == OT_NULL) return nullptr;
    else h = sq_hashkey(key);
    HashNode* n = &_nodes[h & (_numofnodes - 1)];
    do {
      if (_rawval(n->key) == _rawval(key) && type(n->key) == type(key)) return n;
    } while ((n = n->next));
    return nullptr;
  }
  // Overwrites an existing slot only.
  bool Set(const SQObject& key, const SQObject& val);
  // Creates or overwrites; returns true when the key was new.
  bool NewSlot(const SQObjectPtr& key, const SQObjectPtr& val);
  void Remove(const SQObject& key);
  void Clear();
  SQInteger CountUsed() const { return _usednodes; }
  // Iteration: returns the next position or -1 at the end.
  SQInteger Next(SQInteger refpos, SQObjectPtr& outkey, SQObjectPtr& outval) const;

  HashNode* _nodes = nullptr;
  SQInteger _numofnodes = 0;
  SQInteger _usednodes = 0;
  HashNode* _firstfree = nullptr;

 private:
  explicit SQTable(SQSharedState* ss, SQInteger ninitialsize);
  void AllocNodes(SQInteger nsize);
  void Rehash(bool force);
};
