// Cycle collector. Reference counting frees most objects the moment they
// die; this pass finds the collectable objects no root reaches (cycles),
// empties them so their counts fall to zero, and lets them go.
#include "squirrel/sq_state.h"
#include "squirrel/sq_vm.h"

namespace {

void MarkRoots(SQSharedState* ss, SQVM* vm, std::vector<SQCollectable*>& gray) {
  sq_markobject(ss->_root_vm, gray);
  if (vm) sq_markobject(SQObjectPtr(vm), gray);
  const SQObjectPtr* roots[] = {&ss->_metamethodsmap,           &ss->_consts,
                                &ss->_registry,                 &ss->_refs_table,
                                &ss->_table_default_delegate,   &ss->_array_default_delegate,
                                &ss->_string_default_delegate,  &ss->_number_default_delegate,
                                &ss->_generator_default_delegate, &ss->_closure_default_delegate,
                                &ss->_thread_default_delegate,  &ss->_class_default_delegate,
                                &ss->_instance_default_delegate, &ss->_weakref_default_delegate};
  for (const SQObjectPtr* r : roots) sq_markobject(*r, gray);
  while (!gray.empty()) {
    SQCollectable* c = gray.back();
    gray.pop_back();
    c->Mark(gray);
  }
}

}  // namespace

SQInteger SQSharedState::CollectGarbage(SQVM* vm) {
  std::vector<SQCollectable*> gray;
  MarkRoots(this, vm, gray);
  std::vector<SQCollectable*> garbage;
  for (SQCollectable* c = _gc_chain; c; c = c->_next) {
    if (c->_marked) {
      c->_marked = false;
    } else {
      c->_uiRef++;
      garbage.push_back(c);
    }
  }
  for (SQCollectable* c : garbage) c->Finalize();
  for (SQCollectable* c : garbage) {
    if (--c->_uiRef == 0) sq_releaseobject(c);
  }
  return (SQInteger)garbage.size();
}
