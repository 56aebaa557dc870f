// String interning: a chained hash set keyed by content.
#include "squirrel/sq_string.h"

#include <cstdlib>
#include <new>

#include "squirrel/sq_state.h"

SQString* SQString::Create(SQSharedState* ss, const SQChar* s, SQInteger len) {
  return ss->_stringtable->Add(s, len < 0 ? (SQInteger)strlen(s) : len);
}

void SQString::Release() { _sharedstate->_stringtable->Remove(this); }

SQStringTable::SQStringTable(SQSharedState* ss) : _sharedstate(ss), _strings(nullptr), _numofslots(0), _slotused(0) {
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

SQString* SQStringTable::Add(const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb) {
  SQInteger len = la + lb;
  SQHash h = sq_hashstring(a, (size_t)la, b, (size_t)lb);
  SQHash slot = h & (_numofslots - 1);
  for (SQString* s = _strings[slot]; s; s = s->_next) {
    if (s->_len == len && memcmp(a, s->_val, (size_t)la) == 0 && (lb == 0 || memcmp(b, s->_val + la, (size_t)lb) == 0))
      return s;
  }
  void* mem = malloc(sizeof(SQString) + (size_t)len);
  if (!mem) throw std::bad_alloc();
  SQString* t = new (mem) SQString;
  t->_sharedstate = _sharedstate;
  memcpy(t->_val, a, (size_t)la);
  if (lb) memcpy(t->_val + la, b, (size_t)lb);
  t->_val[len] = '\0';
  t->_len = len;
  t->_hash = h;
  t->_next = _strings[slot];
  _strings[slot] = t;
  _slotused++;
  if (_slotused > _numofslots) Resize(_numofslots * 2);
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
      SQHash h = p->_hash & (_numofslots - 1);
      p->_next = _strings[h];
      _strings[h] = p;
      p = next;
    }
  }
  free(oldtable);
}

void SQStringTable::Remove(SQString* bs) {
  SQHash h = bs->_hash & (_numofslots - 1);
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
