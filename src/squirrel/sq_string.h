// Interned strings: every distinct byte sequence exists once per VM family,
// so string equality and table key comparison are pointer comparisons.
#pragma once

#include "squirrel/sq_object.h"

// The table hash of the string `a` followed by `b`: seeded with the length,
// taking one leading character per `step` of length (at most 63), each
// sign-extended to 16 bits as Squirrel 2.2's build did.
inline SQHash sq_hashstring(const SQChar* a, size_t la, const SQChar* b = nullptr, size_t lb = 0) {
  size_t l = la + lb;
  SQHash h = (SQHash)l;
  size_t step = (l >> 5) | 1;
  for (size_t n = 0; l >= step; l -= step, n++) {
    SQChar c = n < la ? a[n] : b[n - la];
    h = h ^ ((h << 5) + (h >> 2) + (SQHash)(unsigned short)(short)c);
  }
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
  SQString* Add(const SQChar* s, SQInteger len) { return Add(s, len, nullptr, 0); }
  // The string `a` followed by `b`, built with a single copy.
  SQString* Add(const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb);
  void Remove(SQString* s);

 private:
  void Resize(SQInteger size);
  SQSharedState* _sharedstate;
  SQString** _strings;
  SQUnsignedInteger _numofslots;
  SQUnsignedInteger _slotused;
};
