// String interning: a chained hash set keyed by content.
#include "squirrel/sq_string.h"

#include <cstdlib>
#include <new>

#include "squirrel/sq_state.h"

SQString* SQString::Create(SQSharedState* ss, const SQChar* s, SQInteger len) {
  // A negative length means zero-terminated text; text with embedded zeros needs its length passed
  // in.
  return ss->_stringtable->Add(s, len < 0 ? (SQInteger)strlen(s) : len);
}

// The table holds plain pointers, so the string has to be unlinked before its memory goes, or Find
// would walk into freed memory.
void SQString::Release() { _sharedstate->_stringtable->Remove(this); }

SQStringTable::SQStringTable(SQSharedState* ss) : _sharedstate(ss), _strings(nullptr), _numofslots(0), _slotused(0) {
  // The slot count starts as a power of two and File doubles it, which lets hash & (count - 1)
  // pick a slot.
  Resize(256);
}

SQStringTable::~SQStringTable() {
  for (SQUnsignedInteger i = 0; i < _numofslots; i++) {
    SQString* s = _strings[i];
    while (s) {
      SQString* next = s->_next;
      s->~SQString();
      free(s);
      s = next;
    }
  }
  free(_strings);
}

namespace {
// Joins of at most this many bytes are put together on the C stack and
// looked up before anything is allocated; longer ones, nearly always new
// text, are built in place and looked up after.
constexpr SQInteger kJoinOnStack = 256;
}  // namespace

SQString* SQStringTable::Find(const SQChar* s, SQInteger len, uint64_t h) const {
  for (SQString* t = _strings[h & (_numofslots - 1)]; t; t = t->_next) {
    // The interning hash skips parts of long texts, so equal hashes and lengths still need the
    // byte comparison.
    if (t->_internhash == h && t->_len == len && memcmp(s, t->_val, (size_t)len) == 0) return t;
  }
  return nullptr;
}

SQString* SQStringTable::Make(SQSharedState* ss, const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb) {
  SQInteger len = la + lb;
  // sizeof(SQString) already counts one character of _val, which leaves room for the terminator: a
  // length of 5 gets six characters.
  void* mem = malloc(sizeof(SQString) + (size_t)len);
  if (!mem) throw std::bad_alloc();
  SQString* t = new (mem) SQString;
  t->_sharedstate = ss;
  memcpy(t->_val, a, (size_t)la);
  if (lb) memcpy(t->_val + la, b, (size_t)lb);
  t->_val[len] = '\0';
  t->_len = len;
  // Hashing the two pieces must give the same value as hashing the joined text, or equal strings
  // built in different ways would be filed twice.
  t->_internhash = sq_internhash(a, (size_t)la, b, (size_t)lb);
  t->_hashed = false;
  return t;
}

void SQStringTable::File(SQString* t) {
  SQUnsignedInteger slot = t->_internhash & (_numofslots - 1);
  t->_next = _strings[slot];
  _strings[slot] = t;
  _slotused++;
  // The 257th string doubles the first 256 slots. Growing after linking lets Resize move the new
  // string along with the rest.
  if (_slotused > _numofslots) Resize((SQInteger)_numofslots * 2);
}

SQString* SQStringTable::Add(const SQChar* s, SQInteger len) {
  if (SQString* found = Find(s, len, sq_internhash(s, (size_t)len))) return found;
  SQString* t = Make(_sharedstate, s, len, nullptr, 0);
  File(t);
  return t;
}

SQString* SQStringTable::Add(const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb) {
  if (lb == 0) return Add(a, la);
  SQInteger len = la + lb;
  if (len <= kJoinOnStack) {
    SQChar joined[kJoinOnStack];
    memcpy(joined, a, (size_t)la);
    memcpy(joined + la, b, (size_t)lb);
    return Add(joined, len);
  }
  SQString* t = Make(_sharedstate, a, la, b, lb);
  // The new string is not filed yet, so it cannot find itself. A duplicate is freed directly
  // because Remove would search the table for it.
  if (SQString* found = Find(t->_val, len, t->_internhash)) {
    t->~SQString();
    free(t);
    return found;
  }
  File(t);
  return t;
}

void SQStringTable::Resize(SQInteger size) {
  SQUnsignedInteger oldsize = _numofslots;
  SQString** oldtable = _strings;
  _numofslots = (SQUnsignedInteger)size;
  _strings = (SQString**)calloc((size_t)size, sizeof(SQString*));
  if (!_strings) throw std::bad_alloc();
  for (SQUnsignedInteger i = 0; i < oldsize; i++) {
    SQString* p = oldtable[i];
    while (p) {
      SQString* next = p->_next;
      // Strings are relinked by their stored hash and stay at the same address, so pointers held
      // elsewhere remain valid.
      SQUnsignedInteger h = p->_internhash & (_numofslots - 1);
      p->_next = _strings[h];
      _strings[h] = p;
      p = next;
    }
  }
  free(oldtable);
}

void SQStringTable::Remove(SQString* bs) {
  SQUnsignedInteger h = bs->_internhash & (_numofslots - 1);
  SQString* prev = nullptr;
  for (SQString* s = _strings[h]; s; prev = s, s = s->_next) {
    if (s == bs) {
      if (prev) prev->_next = s->_next;
      else _strings[h] = s->_next;
      _slotused--;
      s->~SQString();
      free(s);
      return;
    }
  }
}
