// Interned strings: every distinct byte sequence exists once per VM family,
// so string equality and table key comparison are pointer comparisons.
#pragma once

#include "squirrel/sq_object.h"

// The table hash of a string: seeded with the length, sampling at most 32
// characters, each sign-extended to 16 bits as the original build did.
inline SQHash sq_hashstring(const SQChar* s, size_t l) {
  SQHash h = (SQHash)l;
  size_t step = (l >> 5) | 1;
  for (; l >= step; l -= step) h = h ^ ((h << 5) + (h >> 2) + (SQHash)(unsigned short)(short)*(s++));
  return h;
}

struct SQString : public SQRefCounted {
  SQSharedState* _sharedstate;
  SQString* _next;
  SQInteger _len;
  SQHash _hash;
  SQChar _val[1];
  static SQString* Create(SQSharedState* ss, const SQChar* s, SQInteger len = -1);
  void Release() override;
};

class SQStringTable {
 public:
  explicit SQStringTable(SQSharedState* ss);
  ~SQStringTable();
  SQString* Add(const SQChar* s, SQInteger len);
  void Remove(SQString* s);

 private:
  void Resize(SQInteger size);
  SQSharedState* _sharedstate;
  SQString** _strings;
  SQUnsignedInteger _numofslots;
  SQUnsignedInteger _slotused;
};
