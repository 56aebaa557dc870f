// State shared by a VM and all the threads created from it: interned
// strings, the const table, the registry, the default delegates of each type,
// the print function and the chain of collectable objects.
#pragma once

#include "squirrel/sq_object.h"
#include "squirrel/sq_string.h"

struct SQSharedState {
  SQSharedState();
  ~SQSharedState();
  void Init();
  // Cycle collection: returns the number of objects freed as garbage.
  SQInteger CollectGarbage(SQVM* vm);
  SQInteger GetMetaMethodIdx(const SQObjectPtr& name) const;
  SQObjectPtr Str(const SQChar* s, SQInteger len = -1) { return SQObjectPtr(SQString::Create(this, s, len)); }
  SQChar* GetScratchPad(SQInteger size);
  // The built-in methods of a type, or null when it has none.
  const SQObjectPtr* DefaultDelegate(SQObjectType t) const;

  SQStringTable* _stringtable;
  SQCollectable* _gc_chain = nullptr;
  std::vector<SQObjectPtr> _metamethodnames;
  SQObjectPtr _metamethodsmap;
  SQObjectPtr _consts;
  SQObjectPtr _registry;
  SQObjectPtr _refs_table;  // objects held through sq_addref, with their counts
  SQObjectPtr _root_vm;
  SQObjectPtr _constructoridx;
  SQObjectPtr _table_default_delegate;
  SQObjectPtr _array_default_delegate;
  SQObjectPtr _string_default_delegate;
  SQObjectPtr _number_default_delegate;
  SQObjectPtr _generator_default_delegate;
  SQObjectPtr _closure_default_delegate;
  SQObjectPtr _thread_default_delegate;
  SQObjectPtr _class_default_delegate;
  SQObjectPtr _instance_default_delegate;
  SQObjectPtr _weakref_default_delegate;
  SQPRINTFUNCTION _printfunc = nullptr;
  uint64_t _classserials = 0;  // the last serial given to a class
  SQCOMPILERERROR _compilererrorhandler = nullptr;
  bool _debuginfo = false;
  bool _notifyallexceptions = false;
  std::vector<SQChar> _scratchpad;
};

#define _ss(vm) ((vm)->_sharedstate)

// Parses a parameter type mask ("t|a s") into one type mask per parameter.
bool sq_compiletypemask(std::vector<SQInteger>& res, const SQChar* typemask);

// Base library and default delegates (sq_baselib.cpp, sq_delegates.cpp).
void sq_base_register(HSQUIRRELVM v);
SQObjectPtr sq_create_default_delegate(SQSharedState* ss, const SQRegFunction* funcs);
extern const SQRegFunction sq_table_default_delegate_funcz[];
extern const SQRegFunction sq_array_default_delegate_funcz[];
extern const SQRegFunction sq_string_default_delegate_funcz[];
extern const SQRegFunction sq_number_default_delegate_funcz[];
extern const SQRegFunction sq_generator_default_delegate_funcz[];
extern const SQRegFunction sq_closure_default_delegate_funcz[];
extern const SQRegFunction sq_thread_default_delegate_funcz[];
extern const SQRegFunction sq_class_default_delegate_funcz[];
extern const SQRegFunction sq_instance_default_delegate_funcz[];
extern const SQRegFunction sq_weakref_default_delegate_funcz[];
