// Table storage. Insertion, removal and resizing follow Squirrel 2.2's node
// layout step by step because scripts observe it through iteration order.
#include "squirrel/sq_table.h"

#include "squirrel/sq_state.h"

namespace {
constexpr SQInteger kMinPower2 = 4;

// Rounds up to a power of two so that a hash can be masked into a node index: 0 gives 4, 5 gives
// 8.
SQInteger LeastPowerOf2(SQInteger n) {
  SQInteger p = kMinPower2;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

SQTable::SQTable(SQSharedState* ss, SQInteger ninitialsize) : SQDelegable(ss) {
  AllocNodes(LeastPowerOf2(ninitialsize));
}

SQTable* SQTable::Create(SQSharedState* ss, SQInteger ninitialsize) { return new SQTable(ss, ninitialsize); }

SQTable::~SQTable() {
  SetDelegate(nullptr);
  delete[] _nodes;
}

void SQTable::Release() { delete this; }

void SQTable::AllocNodes(SQInteger nsize) {
  _nodes = new HashNode[(size_t)nsize];
  _numofnodes = nsize;
  _firstfree = &_nodes[_numofnodes - 1];
}

void SQTable::Rehash(bool force) {
  SQInteger oldsize = _numofnodes;
  HashNode* nold = _nodes;
  SQInteger nelems = CountUsed();
  // With 16 nodes, 12 or more used entries double the table and 4 or fewer halve it; anything
  // between is rebuilt at 16 only when forced. A table of 4 nodes does not shrink.
  if (nelems >= oldsize - oldsize / 4) AllocNodes(oldsize * 2);
  else if (nelems <= oldsize / 4 && oldsize > kMinPower2) AllocNodes(oldsize / 2);
  else if (force) AllocNodes(oldsize);
  else return;
  _usednodes = 0;
  for (SQInteger i = 0; i < oldsize; i++) {
    HashNode* old = nold + i;
    if (type(old->key) != OT_NULL) NewSlot(old->key, old->val);
  }
  delete[] nold;
}

SQTable* SQTable::Clone() {
  SQTable* nt = Create(_sharedstate, _numofnodes);
  for (SQInteger i = 0; i < _numofnodes; i++) {
    // Values are copied raw, so a weak reference stays weak in the copy, whereas Get would return
    // its target.
    if (type(_nodes[i].key) != OT_NULL) nt->NewSlot(_nodes[i].key, _nodes[i].val);
  }
  nt->SetDelegate(_delegate);
  return nt;
}

bool SQTable::Get(const SQObject& key, SQObjectPtr& val) const {
  HashNode* n = GetNode(key);
  if (!n) return false;
  if (type(n->val) == OT_WEAKREF) val = _weakref(n->val)->_obj;
  else val = n->val;
  return true;
}

bool SQTable::NewSlot(const SQObjectPtr& key, const SQObjectPtr& val) {
  HashNode* n = GetNode(key);
  if (n) {
    n->val = val;
    return false;
  }
  HashNode* mp = &_nodes[sq_hashkey(key) & (_numofnodes - 1)];
  if (type(mp->key) != OT_NULL) {
    // _firstfree points at a free node whenever NewSlot starts. A colliding key goes there, linked
    // behind the node its hash selects, unless the occupant belongs to another chain and lies
    // above the free node.
    n = _firstfree;
    HashNode* othern = &_nodes[sq_hashkey(mp->key) & (_numofnodes - 1)];
    if (mp > n && othern != mp) {
      // The occupant is not in its own main position: move it to the free
      // node and take its place.
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      n->key = mp->key;
      n->val = mp->val;
      n->next = mp->next;
      mp->key.Null();
      mp->val.Null();
      mp->next = nullptr;
    } else {
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  mp->key = key;
  for (;;) {
    // A free node needs a null link as well as a null key: a removed entry may still be a step in
    // a chain. The search restores the free pointer for the next insertion.
    if (type(_firstfree->key) == OT_NULL && _firstfree->next == nullptr) {
      mp->val = val;
      _usednodes++;
      return true;
    } else if (_firstfree == _nodes) {
      break;
    }
    _firstfree--;
  }
  // No node is left free. The key already sits in its node, so the rebuild carries it over and the
  // second NewSlot fills in its value.
  Rehash(true);
  return NewSlot(key, val);
}

bool SQTable::Set(const SQObject& key, const SQObject& val) {
  HashNode* n = GetNode(key);
  if (!n) return false;
  n->val = val;
  return true;
}

void SQTable::Remove(const SQObject& key) {
  HashNode* n = GetNode(key);
  if (!n) return;
  n->val.Null();
  // The link stays in place so that later entries of the chain can still be reached.
  n->key.Null();
  _usednodes--;
  // This may shrink the table and move entries, which changes what an iteration position refers
  // to.
  Rehash(false);
}

void SQTable::Clear() {
  for (SQInteger i = 0; i < _numofnodes; i++) {
    _nodes[i].key.Null();
    _nodes[i].val.Null();
  }
  _usednodes = 0;
  // Rebuilding also discards the old chain links, which the loop leaves in place.
  Rehash(true);
}

SQInteger SQTable::Next(SQInteger idx, SQObjectPtr& outkey, SQObjectPtr& outval) const {
  for (; idx < _numofnodes; idx++) {
    if (type(_nodes[idx].key) != OT_NULL) {
      outkey = _nodes[idx].key;
      const SQObjectPtr& v = _nodes[idx].val;
      if (type(v) == OT_WEAKREF) outval = _weakref(v)->_obj;
      else outval = v;
      return idx + 1;
    }
  }
  return -1;
}

void SQTable::Mark(std::vector<SQCollectable*>& gray) {
  if (_delegate) sq_markobject(SQObjectPtr(_delegate), gray);
  for (SQInteger i = 0; i < _numofnodes; i++) {
    sq_markobject(_nodes[i].key, gray);
    sq_markobject(_nodes[i].val, gray);
  }
}

void SQTable::Finalize() {
  for (SQInteger i = 0; i < _numofnodes; i++) {
    _nodes[i].key.Null();
    _nodes[i].val.Null();
  }
  _usednodes = 0;
  SetDelegate(nullptr);
}
