// Arrays: a vector of values with the index rules of the language.
#pragma once

#include "squirrel/sq_object.h"

// Larger than a 32-bit build could ever have allocated; asking for more is
// an "out of memory" script error rather than a host-killing allocation.
constexpr SQInteger kMaxArrayLength = 1 << 26;

struct SQArray : public SQCollectable {
  static SQArray* Create(SQSharedState* ss, SQInteger nsize) { return new SQArray(ss, nsize); }
  void Release() override { delete this; }
  void Mark(std::vector<SQCollectable*>& gray) override {
    for (auto& o : _values) sq_markobject(o, gray);
  }
  void Finalize() override { _values.clear(); }

  // Weak references stored in an array read back as their target.
  bool Get(SQInteger idx, SQObjectPtr& val) const {
    if (idx < 0 || idx >= (SQInteger)_values.size()) return false;
    const SQObjectPtr& o = _values[(size_t)idx];
    if (type(o) == OT_WEAKREF) val = _weakref(o)->_obj;
    else val = o;
    return true;
  }
  bool Set(SQInteger idx, const SQObjectPtr& val) {
    if (idx < 0 || idx >= (SQInteger)_values.size()) return false;
    _values[(size_t)idx] = val;
    return true;
  }
  SQInteger Size() const { return (SQInteger)_values.size(); }
  // 0 <= idx <= Size().
  bool Insert(SQInteger idx, const SQObjectPtr& val) {
    if (idx < 0 || idx > Size()) return false;
    _values.insert(_values.begin() + idx, val);
    return true;
  }
  bool Remove(SQInteger idx, SQObjectPtr& removed) {
    if (idx < 0 || idx >= Size()) return false;
    removed = std::move(_values[(size_t)idx]);
    _values.erase(_values.begin() + idx);
    return true;
  }
  bool Pop(SQObjectPtr& popped) {
    if (_values.empty()) return false;
    popped = std::move(_values.back());
    _values.pop_back();
    return true;
  }
  // Null on success, else the error text.
  const SQChar* Resize(SQInteger size, const SQObjectPtr& fill) {
    if (size < 0) return "negative size";
    if (size > kMaxArrayLength) return "out of memory";
    _values.resize((size_t)size, fill);
    return nullptr;
  }
  void Reverse() {
    for (size_t i = 0, j = _values.size(); i + 1 < j; i++, j--) std::swap(_values[i], _values[j - 1]);
  }
  SQInteger Next(SQInteger idx, SQObjectPtr& outkey, SQObjectPtr& outval) const {
    if (idx < 0 || idx >= Size()) return -1;
    outkey = idx;
    Get(idx, outval);
    return idx + 1;
  }
  SQArray* Clone() {
    SQArray* a = Create(_sharedstate, 0);
    a->_values = _values;
    return a;
  }

  std::vector<SQObjectPtr> _values;

 private:
  SQArray(SQSharedState* ss, SQInteger nsize) : SQCollectable(ss), _values((size_t)nsize) {}
};
