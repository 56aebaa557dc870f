// Compiled functions and everything callable: prototypes, script closures,
// native closures and generators.
#pragma once

#include "squirrel/sq_object.h"
#include "squirrel/sq_opcodes.h"

enum SQOuterType { otLOCAL = 0, otOUTER = 1, otSYMBOL = 2 };

struct SQOuterVar {
  SQOuterType _type;
  SQObjectPtr _src;  // register or outer index (integer), or the name
  SQObjectPtr _name;
};

struct SQLocalVarInfo {
  SQObjectPtr _name;
  SQInteger _pos;
  SQInteger _start_op;
  SQInteger _end_op;
};

// Where a literal key was last found. On instances: the member it named in
// one class. A class is locked by its first instance, so from then on each
// key names the same member for good; the cache remembers the last class it
// was used with (serial 0: none). On tables: the index of the node that
// held it, which is only a guess, checked against the node's key on use.
struct SQMemberCache {
  uint64_t serial = 0;
  SQInteger member = 0;  // the class's member table entry: kind and index
  size_t node = 0;
};

struct SQFunctionProto : public SQRefCounted {
  void Release() override { delete this; }
  SQInteger GetLine(const SQInstruction* curr) const;
  const SQChar* NameOf() const;

  SQObjectPtr _sourcename;
  SQObjectPtr _name;
  std::vector<SQInstruction> _instructions;
  std::vector<SQInteger> _lines;  // one source line per instruction
  std::vector<SQObjectPtr> _literals;
  std::vector<SQMemberCache> _membercaches;  // one per literal
  std::vector<SQObjectPtr> _functions;
  std::vector<SQOuterVar> _outervalues;
  std::vector<SQLocalVarInfo> _localvarinfos;
  std::vector<SQInteger> _defaultparams;  // registers of the creator holding default values
  SQInteger _nparameters = 0;             // including `this`
  SQInteger _stacksize = 0;
  bool _bgenerator = false;
  bool _varparams = false;
};

struct SQClosure : public SQCollectable {
  static SQClosure* Create(SQSharedState* ss, SQFunctionProto* func) { return new SQClosure(ss, func); }
  void Release() override { delete this; }
  void Mark(std::vector<SQCollectable*>& gray) override {
    for (auto& o : _outervalues) sq_markobject(o, gray);
    for (auto& o : _defaultparams) sq_markobject(o, gray);
  }
  void Finalize() override {
    _outervalues.clear();
    _defaultparams.clear();
  }
  SQClosure* Clone() {
    SQClosure* c = Create(_sharedstate, _funcproto(_function));
    c->_env = _env;
    c->_outervalues = _outervalues;
    c->_defaultparams = _defaultparams;
    return c;
  }
  SQFunctionProto* Proto() const { return _funcproto(_function); }

  SQObjectPtr _function;
  SQObjectPtr _env;  // weak reference set by bindenv, else null
  // What a call needs of the prototype, which never changes once built,
  // copied here so that entering a frame does not go through it.
  const SQInstruction* _code;
  const SQObjectPtr* _literals;
  SQMemberCache* _membercaches;
  SQInteger _stacksize;
  // The argument count (`this` included) of a call that needs nothing but
  // a new frame; -1 for varargs and generator functions.
  SQInteger _plainnargs;
  std::vector<SQObjectPtr> _outervalues;
  std::vector<SQObjectPtr> _defaultparams;

 private:
  SQClosure(SQSharedState* ss, SQFunctionProto* func)
      : SQCollectable(ss),
        _function(func),
        _code(func->_instructions.data()),
        _literals(func->_literals.data()),
        _membercaches(func->_membercaches.data()),
        _stacksize(func->_stacksize),
        _plainnargs(func->_varparams || func->_bgenerator ? -1 : func->_nparameters) {}
};

struct SQNativeClosure : public SQCollectable {
  static SQNativeClosure* Create(SQSharedState* ss, SQFUNCTION func) { return new SQNativeClosure(ss, func); }
  void Release() override { delete this; }
  void Mark(std::vector<SQCollectable*>& gray) override {
    for (auto& o : _outervalues) sq_markobject(o, gray);
  }
  void Finalize() override { _outervalues.clear(); }
  SQNativeClosure* Clone() {
    SQNativeClosure* c = Create(_sharedstate, _function);
    c->_env = _env;
    c->_name = _name;
    c->_outervalues = _outervalues;
    c->_typecheck = _typecheck;
    c->_nparamscheck = _nparamscheck;
    return c;
  }

  SQFUNCTION _function;
  SQObjectPtr _name;
  SQObjectPtr _env;
  std::vector<SQObjectPtr> _outervalues;
  std::vector<SQInteger> _typecheck;
  SQInteger _nparamscheck = 0;

 private:
  SQNativeClosure(SQSharedState* ss, SQFUNCTION func) : SQCollectable(ss), _function(func) {}
};

// A suspended activation of a generator function: its frame is copied out
// of the VM stack on every yield and copied back on resume.
struct SQGenerator : public SQCollectable {
  enum State { eRunning, eSuspended, eDead };
  struct SavedTrap {
    SQInteger _stackbase;  // relative to the frame
    SQInteger _ip;         // instruction index of the handler
    SQInteger _extarget;
  };
  static SQGenerator* Create(SQSharedState* ss, SQClosure* closure) { return new SQGenerator(ss, closure); }
  void Release() override { delete this; }
  void Mark(std::vector<SQCollectable*>& gray) override {
    sq_markobject(_closure, gray);
    for (auto& o : _stack) sq_markobject(o, gray);
    for (auto& o : _vargs) sq_markobject(o, gray);
  }
  void Finalize() override {
    _stack.clear();
    _vargs.clear();
    _closure.Null();
    _state = eDead;
  }

  SQObjectPtr _closure;
  std::vector<SQObjectPtr> _stack;
  std::vector<SQObjectPtr> _vargs;
  std::vector<SavedTrap> _traps;
  SQInteger _ip = 0;
  State _state = eSuspended;

 private:
  SQGenerator(SQSharedState* ss, SQClosure* closure) : SQCollectable(ss) { _closure = SQObjectPtr(closure); }
};

// Tables, classes and instances can be bound as a closure's environment.
inline bool sq_isenvironment(const SQObject& env) {
  return type(env) == OT_TABLE || type(env) == OT_CLASS || type(env) == OT_INSTANCE;
}

// A copy of a closure or native closure that runs with `env` as `this`.
// The environment is held weakly, so binding never keeps it alive.
inline SQObjectPtr sq_closurewithenv(const SQObject& closure, const SQObject& env) {
  SQObjectPtr weak(_refcounted(env)->GetWeakRef(type(env)));
  if (type(closure) == OT_CLOSURE) {
    SQObjectPtr copy(_closure(closure)->Clone());
    _closure(copy)->_env = weak;
    return copy;
  }
  SQObjectPtr copy(_nativeclosure(closure)->Clone());
  _nativeclosure(copy)->_env = weak;
  return copy;
}
