// Interned strings: every distinct byte sequence exists once per VM family,
// so string equality and table key comparison are pointer comparisons.
#pragma once

#include "squirrel/sq_object.h"

// The table hash of `l` bytes at `s`: seeded with the length, taking one
// leading character per `step` of length (at most 63), each sign-extended
// to 16 bits as Squirrel 2.2's build did.
inline SQHash sq_hashstring(const SQChar* s, size_t l) {
  SQHash h = (SQHash)l;
  size_t step = (l >> 5) | 1;
  for (size_t n = 0; l >= step; l -= step, n++) h = h ^ ((h << 5) + (h >> 2) + (SQHash)(unsigned short)(short)s[n]);
  return h;
}

// The hash that files a string in the interning table, which nothing else
// sees: the length and up to nine 8-byte words spread over the text (all
// of it up to 64 bytes), so that a long string is found or filed without
// reading all of it. The text is `a` followed by `b`; a new string is
// hashed from the pieces it is built from, which are in the cache, rather
// than from its fresh copy.
inline uint64_t sq_internhash(const SQChar* a, size_t la, const SQChar* b = nullptr, size_t lb = 0) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  size_t len = la + lb;
  uint64_t h = (uint64_t)len * kMul;
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  };
  // Up to 8 bytes of the text from offset `at`, zero-filled past its end.
  auto word = [&](size_t at) {
    uint64_t w = 0;
    if (at + sizeof(w) <= la) {
      memcpy(&w, a + at, sizeof(w));
      return w;
    }
    size_t n = len - at < sizeof(w) ? len - at : sizeof(w);
    size_t froma = at < la ? (la - at < n ? la - at : n) : 0;
    if (froma) memcpy(&w, a + at, froma);
    if (n > froma) memcpy((char*)&w + froma, b + (at + froma - la), n - froma);
    return w;
  };
  if (len < 8) {
    mix(word(0));
    return h;
  }
  size_t words = len / 8;
  if (words <= 8) {
    for (size_t i = 0; i < words; i++) mix(word(i * 8));
  } else {
    for (size_t i = 0; i < 8; i++) mix(word((len - 8) * i / 8));
  }
  mix(word(len - 8));
  return h;
}

struct SQString : public SQRefCounted {
  SQSharedState* _sharedstate;
  SQString* _next;
  uint64_t _internhash;
  SQInteger _len;
  // The table hash, worked out on first use: most long strings (text being
  // built up) never become a key.
  SQHash _hash;
  bool _hashed;
  SQChar _val[1];
  static SQString* Create(SQSharedState* ss, const SQChar* s, SQInteger len = -1);
  void Release() override;
  SQHash Hash() {
    if (!_hashed) {
      _hash = sq_hashstring(_val, (size_t)_len);
      _hashed = true;
    }
    return _hash;
  }
};

class SQStringTable {
 public:
  explicit SQStringTable(SQSharedState* ss);
  ~SQStringTable();
  SQString* Add(const SQChar* s, SQInteger len);
  // The string `a` followed by `b`, built with a single copy.
  SQString* Add(const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb);
  void Remove(SQString* s);

 private:
  // The string equal to `len` bytes at `s`, or null.
  SQString* Find(const SQChar* s, SQInteger len, uint64_t h) const;
  // A new string, not yet filed.
  static SQString* Make(SQSharedState* ss, const SQChar* a, SQInteger la, const SQChar* b, SQInteger lb);
  void File(SQString* s);
  void Resize(SQInteger size);
  SQSharedState* _sharedstate;
  SQString** _strings;
  SQUnsignedInteger _numofslots;
  SQUnsignedInteger _slotused;
};
