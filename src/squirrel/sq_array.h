// Arrays: a vector of values with the index rules of the language.
#pragma once

#include "squirrel/sq_object.h"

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
