// The shared state of a VM family: metamethod names, the const table, the
// registry and the default delegate of every type.
#include "squirrel/sq_state.h"

#include "squirrel/sq_table.h"
#include "squirrel/sq_vm.h"

namespace {
// The position of a name here becomes its metamethod index: Init stores 0 for "_add", 1 for "_sub"
// and so on, and GetMetaMethodIdx hands those numbers out. The order has to match the MT_
// constants.
const SQChar* const kMetaMethodNames[MT_LAST] = {
    "_add",     "_sub",     "_mul",   "_div",    "_unm",    "_modulo", "_set",      "_get",      "_typeof",
    "_nexti",   "_cmp",     "_call",  "_cloned", "_newslot", "_delslot", "_tostring", "_newmember", "_inherited"};
}

// The string table exists before Init runs, because Init interns names through Str.
SQSharedState::SQSharedState() : _stringtable(new SQStringTable(this)) {}

SQSharedState::~SQSharedState() { delete _stringtable; }

void SQSharedState::Init() {
  SQTable* mmap = SQTable::Create(this, MT_LAST);
  _metamethodsmap = SQObjectPtr(mmap);
  for (SQInteger n = 0; n < MT_LAST; n++) {
    // The vector and the map share one interned string, so a name arriving later from a script
    // matches the key by pointer.
    _metamethodnames.push_back(Str(kMetaMethodNames[n]));
    mmap->NewSlot(_metamethodnames.back(), SQObjectPtr(n));
  }
  _consts = SQObjectPtr(SQTable::Create(this, 0));
  _registry = SQObjectPtr(SQTable::Create(this, 0));
  _refs_table = SQObjectPtr(SQTable::Create(this, 0));
  _constructoridx = Str("constructor");
  _table_default_delegate = sq_create_default_delegate(this, sq_table_default_delegate_funcz);
  _array_default_delegate = sq_create_default_delegate(this, sq_array_default_delegate_funcz);
  _string_default_delegate = sq_create_default_delegate(this, sq_string_default_delegate_funcz);
  _number_default_delegate = sq_create_default_delegate(this, sq_number_default_delegate_funcz);
  _generator_default_delegate = sq_create_default_delegate(this, sq_generator_default_delegate_funcz);
  _closure_default_delegate = sq_create_default_delegate(this, sq_closure_default_delegate_funcz);
  _thread_default_delegate = sq_create_default_delegate(this, sq_thread_default_delegate_funcz);
  _class_default_delegate = sq_create_default_delegate(this, sq_class_default_delegate_funcz);
  _instance_default_delegate = sq_create_default_delegate(this, sq_instance_default_delegate_funcz);
  _weakref_default_delegate = sq_create_default_delegate(this, sq_weakref_default_delegate_funcz);
}

SQInteger SQSharedState::GetMetaMethodIdx(const SQObjectPtr& name) const {
  // Names in the map all begin with an underscore, so ordinary member names leave here without a
  // hash lookup. An empty string leaves too, since its first character is the terminator.
  if (type(name) != OT_STRING || _stringval(name)[0] != '_') return -1;
  SQObjectPtr ret;
  if (_table(_metamethodsmap)->Get(name, ret)) return _integer(ret);
  return -1;
}

const SQObjectPtr* SQSharedState::DefaultDelegate(SQObjectType t) const {
  // The result points at a member of this state, so it is valid only as long as the state is.
  // Integers, floats and bools share one delegate.
  switch (t) {
    case OT_TABLE: return &_table_default_delegate;
    case OT_ARRAY: return &_array_default_delegate;
    case OT_STRING: return &_string_default_delegate;
    case OT_INTEGER:
    case OT_FLOAT:
    case OT_BOOL: return &_number_default_delegate;
    case OT_CLOSURE:
    case OT_NATIVECLOSURE: return &_closure_default_delegate;
    case OT_GENERATOR: return &_generator_default_delegate;
    case OT_THREAD: return &_thread_default_delegate;
    case OT_CLASS: return &_class_default_delegate;
    case OT_INSTANCE: return &_instance_default_delegate;
    case OT_WEAKREF: return &_weakref_default_delegate;
    default: return nullptr;
  }
}

SQChar* SQSharedState::GetScratchPad(SQInteger size) {
  // The buffer only grows, and one buffer serves all callers: a later call may overwrite or move
  // what an earlier pointer refers to. Asking for 100 characters first makes 116, which then also
  // serves a request for 110.
  if ((SQInteger)_scratchpad.size() < size) _scratchpad.resize((size_t)size + 16);
  return _scratchpad.data();
}
