// The interpreter loop and the calling machinery. Script-to-script calls
// stay inside one run of Execute; natives, metamethods and generator resumes
// nest a new run, bounded by kMaxNativeCalls.
#include "squirrel/sq_vm.h"

#include <sys/mman.h>

#include <cstdarg>
#include <cstdio>
#include <new>

namespace {

// Counts the nested runs of the interpreter so deep native recursion ends
// in a script error instead of a C stack overflow.
struct NativeNest {
  SQVM* v;
  explicit NativeNest(SQVM* vm) : v(vm) {
    // The limit is tested before the count goes up. When a constructor throws, its destructor does
    // not run, so a count raised first would stay one too high.
    if (v->_nnativecalls + 1 > kMaxNativeCalls) v->Raise_Error("native stack overflow");
    v->_nnativecalls++;
  }
  ~NativeNest() { v->_nnativecalls--; }
};

// The sum is taken on unsigned values, where overflow wraps by definition; on signed values it
// would be undefined. The largest integer plus 1 gives the smallest.
inline SQInteger IntAdd(SQInteger a, SQInteger b) { return (SQInteger)((SQUnsignedInteger)a + (SQUnsignedInteger)b); }
inline SQInteger IntSub(SQInteger a, SQInteger b) { return (SQInteger)((SQUnsignedInteger)a - (SQUnsignedInteger)b); }
inline SQInteger IntMul(SQInteger a, SQInteger b) { return (SQInteger)((SQUnsignedInteger)a * (SQUnsignedInteger)b); }

}  // namespace

SQVM::SQVM(SQSharedState* ss) : SQCollectable(ss) {}

SQVM::~SQVM() {
  // References are dropped while the stack is still mapped. Only the slots below _initialized hold
  // constructed objects, so only those are destroyed before the mapping goes.
  Finalize();
  if (_stack) {
    for (SQInteger i = 0; i < _initialized; i++) _stack[i].~SQObjectPtr();
    munmap(_stack, sizeof(SQObjectPtr) * (size_t)_stackcapacity);
  }
}

void SQVM::Release() { delete this; }

bool SQVM::Init(SQVM* friendvm) {
  _stackcapacity = kStackCapacity;
  // The address range for the whole stack is reserved once and the system supplies pages as they
  // are touched. The stack therefore grows without moving, and pointers to registers stay valid
  // across calls.
  void* mem = mmap(nullptr, sizeof(SQObjectPtr) * (size_t)_stackcapacity, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) return false;
  _stack = static_cast<SQObjectPtr*>(mem);
  GrowStack(kNativeStackHeadroom);
  if (friendvm) {
    // A thread made from another VM works on the same root table object, so globals set in one are
    // seen in the other. Without a friend the VM gets an empty root table of its own.
    _roottable = friendvm->_roottable;
    _errorhandler = friendvm->_errorhandler;
    _debughook = friendvm->_debughook;
    _opsbudget = friendvm->_opsbudget;
  } else {
    _roottable = SQTable::Create(_sharedstate, 0);
  }
  return true;
}

void SQVM::GrowStack(SQInteger newtop) {
  // Raised while kNativeStackHeadroom slots are still unused, so an error handler has room to run.
  // The slots up to the requested top, cut to the capacity, are constructed first so that
  // unwinding meets real objects.
  if (newtop + kNativeStackHeadroom > _stackcapacity) {
    if (newtop > _stackcapacity) newtop = _stackcapacity;
    for (; _initialized < newtop; _initialized++) new (&_stack[_initialized]) SQObjectPtr();
    Raise_Error("stack overflow");
  }
  // Afterwards _initialized is at least newtop plus the headroom. Callers test that same sum first
  // and come here only when it is not yet met.
  SQInteger want = newtop + kNativeStackHeadroom;
  for (; _initialized < want; _initialized++) new (&_stack[_initialized]) SQObjectPtr();
}

void SQVM::Mark(std::vector<SQCollectable*>& gray) {
  for (SQInteger i = 0; i < _top; i++) sq_markobject(_stack[i], gray);
  for (size_t n = 0; n < _callsstack.size(); n++) {
    sq_markobject(_callsstack[n]._closure, gray);
    sq_markobject(_callsstack[n]._keep, gray);
  }
  for (auto& o : _vargsstack) sq_markobject(o, gray);
  sq_markobject(_roottable, gray);
  sq_markobject(_lasterror, gray);
  sq_markobject(_errorhandler, gray);
  sq_markobject(_debughook, gray);
}

void SQVM::Finalize() {
  _roottable.Null();
  _lasterror.Null();
  _errorhandler.Null();
  _debughook.Null();
  _callsstack.clear();
  _etraps.clear();
  _vargsstack.clear();
  // The slots are set to null but not destroyed, so Finalize can run more than once; the
  // destructor runs it again and then destroys them.
  for (SQInteger i = 0; i < _initialized; i++) _stack[i].Null();
  _top = 0;
  _stackbase = 0;
}

void SQVM::Raise_Error(const SQChar* fmt, ...) {
  char buf[512];
  va_list vl;
  va_start(vl, fmt);
  // A message longer than 511 characters is cut to fit the buffer and its terminator.
  vsnprintf(buf, sizeof(buf), fmt, vl);
  va_end(vl);
  _lasterror = _ss(this)->Str(buf);
  // Marks the error as not yet reported. The exception itself carries nothing: the catching code
  // reads _lasterror and uses this flag to decide whether the error handler still has to be
  // called.
  _errorhandled = false;
  throw SQException();
}

void SQVM::Raise_Error(const SQObjectPtr& desc) {
  _lasterror = desc;
  _errorhandled = false;
  throw SQException();
}

void SQVM::CallErrorHandler(const SQObjectPtr& error) {
  if (type(_errorhandler) != OT_CLOSURE && type(_errorhandler) != OT_NATIVECLOSURE) return;
  _errorhandled = true;
  // Copies are needed because the call below can replace _errorhandler and _lasterror, and callers
  // pass _lasterror itself as the argument.
  SQObjectPtr handler = _errorhandler, err = error, out;
  SQInteger base = _top;
  Push(_roottable);
  Push(err);
  Call(handler, 2, base, out, false);
  Pop(2);
  // An error inside the handler has overwritten both fields. Putting the first error back and
  // marking it handled keeps the handler's own failure from being reported in its place.
  _lasterror = err;
  _errorhandled = true;
}

void SQVM::CallDebugHook(SQInteger event, SQInteger line) {
  SQCallInfo& ci = _callsstack.back();
  // Native frames have no source name or line to report, so only script frames reach the hook.
  if (type(ci._closure) != OT_CLOSURE) return;
  SQFunctionProto* func = _closure(ci._closure)->Proto();
  // While this is set, the return and line events of the hook's own code do not call the hook
  // again.
  _inhook = true;
  SQObjectPtr hook = _debughook, out;
  SQInteger base = _top;
  Push(_roottable);
  Push(SQObjectPtr(event));
  Push(func->_sourcename);
  // A line of 0, which the return event passes, means that the line is looked up from the frame's
  // saved position. That position has to be stored before the hook is called.
  Push(SQObjectPtr(line ? line : func->GetLine(ci._ip)));
  Push(func->_name);
  Call(hook, 5, base, out, false);
  while (_top > base) Pop();
  _inhook = false;
}

bool SQVM::Call(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres,
                bool raiseerror) {
  switch (type(closure)) {
    // Execute has its own error handling and unwinding. The native and class cases below run
    // outside it, so they catch exceptions themselves and turn them into a false result.
    case OT_CLOSURE: return Execute(closure, nargs, stackbase, outres, raiseerror);
    case OT_NATIVECLOSURE:
    case OT_CLASS: {
      SQInteger savedtop = _top;
      try {
        if (type(closure) == OT_CLASS) {
          SQObjectPtr inst(CreateClassInstance(_class(closure)));
          // The new instance replaces whatever the caller put in the first argument slot, and so
          // becomes `this` for the constructor.
          _stack[stackbase] = inst;
          SQClass* c = _class(closure);
          if (c->_constructoridx != -1) {
            SQObjectPtr ctor = c->_methods[(size_t)c->_constructoridx].val, dummy;
            // The constructor's own result goes to a dummy, since the value of the call is the
            // instance. A failing constructor throws, which skips the assignment of outres and
            // ends in the catch below.
            CallOrThrow(ctor, nargs, stackbase, dummy);
          }
          outres = inst;
        } else {
          NativeNest nest(this);
          // A true result means the native asked to suspend and its frame is still in place. Only
          // the call instruction in Execute can suspend, so here the frame is dropped and the
          // request becomes an error.
          if (CallNative(_nativeclosure(closure), nargs, stackbase, outres)) {
            LeaveSuspendedNative(outres);
            Raise_Error("cannot suspend through native calls/metamethods");
          }
        }
      } catch (const SQException&) {
        // Whatever the failed call left on the stack is given up, so the caller finds the top
        // where it was.
        _top = savedtop;
        if (raiseerror && !_errorhandled) CallErrorHandler(_lasterror);
        return false;
      }
      return true;
    }
    default: {
      char buf[128];
      snprintf(buf, sizeof(buf), "attempt to call '%s'", sq_typename(closure));
      _lasterror = _ss(this)->Str(buf);
      _errorhandled = false;
      return false;
    }
  }
}

void SQVM::CallOrThrow(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres) {
  // Call has already recorded the error in _lasterror, so a bare exception is enough to pass the
  // failure up to the enclosing run.
  if (!Call(closure, nargs, stackbase, outres, false)) throw SQException();
}

void SQVM::StartCall(SQClosure* closure, SQInteger target, SQInteger nargs, SQInteger stackbase,
                     SQObjectPtr* genout) {
  SQFunctionProto* func = closure->Proto();
  SQInteger paramssize = func->_nparameters;
  SQInteger nvargs = 0;
  if (func->_varparams) {
    // With variable parameters the declared ones are still required; defaults are not used to fill
    // them. Passing 5 arguments to a function with 2 declared parameters leaves 3 in nvargs.
    if (nargs < paramssize) Raise_Error("wrong number of parameters");
    nvargs = nargs - paramssize;
  } else if (paramssize != nargs) {
    SQInteger ndef = (SQInteger)closure->_defaultparams.size();
    // Defaults belong to the last parameters. With 4 parameters, 2 defaults and 3 arguments, only
    // i = 3 is filled, from index 2 - (4 - 3) = 1, the last default. With 1 argument, 3 would be
    // missing and the call fails.
    if (ndef && nargs < paramssize && (paramssize - nargs) <= ndef) {
      for (SQInteger i = nargs; i < paramssize; i++)
        _stack[stackbase + i] = closure->_defaultparams[(size_t)(ndef - (paramssize - i))];
    } else {
      Raise_Error("wrong number of parameters");
    }
  }
  // Overflow is raised before the varargs leave the stack.
  SQInteger newtop = stackbase + func->_stacksize;
  if (newtop + kNativeStackHeadroom > _initialized) GrowStack(newtop);
  // A closure bound to an environment uses that object as `this` in place of the one passed. It is
  // written before the generator branch so that generators are bound as well.
  if (type(closure->_env) == OT_WEAKREF) _stack[stackbase] = _weakref(closure->_env)->_obj;
  if (func->_bgenerator) {
    // Calling a generator function runs none of its code and enters no frame. The arguments are
    // put into a new generator object, and the first resume copies them back to the stack. The
    // caller recognises this case by genout holding a generator.
    SQGenerator* gen = SQGenerator::Create(_sharedstate, closure);
    SQObjectPtr genobj(gen);
    for (SQInteger i = 0; i < nvargs; i++) {
      gen->_vargs.push_back(std::move(_stack[stackbase + paramssize + i]));
    }
    // Sized for all registers of the function, not only its parameters, because a resume restores
    // the whole register area from this vector.
    gen->_stack.resize((size_t)func->_stacksize);
    for (SQInteger i = 0; i < paramssize; i++) gen->_stack[(size_t)i] = _stack[stackbase + i];
    *genout = genobj;
    return;
  }
  // Extra arguments move to a stack of their own, since the function's locals use the registers
  // right after its parameters and would overwrite them. The frame remembers where its share
  // begins and how long it is.
  SQInteger vargsbase = (SQInteger)_vargsstack.size();
  for (SQInteger i = 0; i < nvargs; i++) {
    _vargsstack.push_back(std::move(_stack[stackbase + paramssize + i]));
  }
  EnterFrame(closure, target, stackbase, vargsbase, nvargs);
}

SQ_ALWAYS_INLINE bool SQVM::CallNative(SQNativeClosure* nclosure, SQInteger nargs, SQInteger newbase,
                                        SQObjectPtr& retval) {
  // Zero means no check, a positive value is the exact number of arguments, and a negative one is
  // a minimum: 3 accepts only 3, while -2 accepts 2 or more. `this` is counted, as it is the first
  // argument.
  SQInteger nparamscheck = nclosure->_nparamscheck;
  if (nparamscheck && ((nparamscheck > 0 && nparamscheck != nargs) || (nparamscheck < 0 && nargs < -nparamscheck)))
    Raise_Error("wrong number of parameters");
  if (!nclosure->_typecheck.empty()) CheckParamTypes(nclosure->_typecheck, nargs, newbase);
  SQInteger nouters = (SQInteger)nclosure->_outervalues.size();
  // The room covers the arguments and the outer values, which are pushed behind them, plus the
  // headroom that the native may use for its own pushes.
  SQInteger newtop = newbase + nargs + nouters;
  if (newtop + kNativeStackHeadroom > _initialized) GrowStack(newtop);
  if (type(nclosure->_env) == OT_WEAKREF) _stack[newbase] = _weakref(nclosure->_env)->_obj;
  SQCallInfo& ci = _callsstack.emplace_back();
  // The caller's base and top are saved before both fields are changed below, so leaving the frame
  // can put them back.
  ci._prevstkbase = _stackbase;
  ci._prevtop = _top;
  // The type and pointer are written directly, without taking a reference. Whoever calls
  // CallNative has to keep the native alive until its frame is gone.
  ci._closure._type = OT_NATIVECLOSURE;
  ci._closure._unVal.pNativeClosure = nclosure;
  _stackbase = newbase;
  _top = newbase + nargs;
  // The outer values follow the arguments, so with 2 arguments the first outer value is in slot
  // newbase + 2.
  for (SQInteger i = 0; i < nouters; i++) _stack[_top++] = nclosure->_outervalues[(size_t)i];
  SQInteger ret;
  try {
    ret = (nclosure->_function)(this);
  } catch (...) {
    DropFrame();
    throw;
  }
  // The frame stays in place when the native suspends, because the yielded value is still on its
  // stack. The caller must follow up with LeaveSuspendedNative, which takes the value and drops
  // the frame.
  if (ret == SQ_SUSPEND_FLAG) return true;
  // A negative result reports an error that the native has already recorded, so the exception is
  // thrown without setting _lasterror.
  if (ret < 0) {
    DropFrame();
    throw SQException();
  }
  // The result is the topmost value, provided the native left anything at or above its base. It is
  // moved out before DropFrame because _top belongs to the native only until then.
  if (ret != 0 && _top > newbase) retval = std::move(_stack[_top - 1]);
  else retval.Null();
  DropFrame();
  return false;
}

void SQVM::LeaveSuspendedNative(SQObjectPtr& yielded) {
  // Works on the native's frame, which is still current: _stackbase is its base and _top its top.
  // An empty native stack yields null.
  if (_top > _stackbase) yielded = std::move(_stack[_top - 1]);
  else yielded.Null();
  DropFrame();
}

SQ_ALWAYS_INLINE void SQVM::IncLocal(SQObjectPtr& o, SQInteger k) {
  // An integer is changed in place and wraps on overflow. Other types go through ArithOp, which
  // can raise or run a metamethod, so the instruction's position must be stored beforehand in that
  // case.
  if (type(o) == OT_INTEGER) sq_setintval(o, IntAdd(_integer(o), k));
  else ArithOp('+', o, o, SQObjectPtr(k));
}

void SQVM::CheckParamTypes(const std::vector<SQInteger>& masks, SQInteger nargs, SQInteger base) {
  // Stops at the shorter of the two lists: arguments beyond the masks go unchecked, and so do
  // masks for arguments that were not passed.
  for (SQInteger i = 0; i < nargs && i < (SQInteger)masks.size(); i++) {
    SQInteger mask = masks[(size_t)i];
    // Type codes are bit patterns, so one mask can admit several types and a single AND tests them
    // all. A mask of -1 admits anything and skips the test.
    if (mask != -1 && !(type(_stack[base + i]) & mask)) Raise_ParamTypeError(i, mask, type(_stack[base + i]));
  }
}

void SQVM::PrepareCall(const SQObjectPtr& key, SQObjectPtr* stk) {
  // The saved position is already one past the running instruction, so that instruction is found
  // at index -1. This relies on the position having been stored before the call.
  const SQInstruction& i = _callsstack.back()._ip[-1];
  // These are copies because the lookup can run script code, and because the writes to stk[i.a]
  // and stk[i.a + 1] may hit the register that holds self.
  SQObjectPtr k = key, self = stk[i.b], func;
  if (type(self) == OT_CLASS) {
    // A class member called through the class keeps the caller's `this`;
    // the class's built-in methods get the class itself.
    if (_class(self)->Get(k, func)) {
      stk[i.a] = func;
      // Register 0 holds the caller's `this`. Passing it on lets a method call its base class's
      // version on the same instance.
      stk[i.a + 1] = stk[0];
      return;
    }
    if (!_table(_ss(this)->_class_default_delegate)->Get(k, func)) Raise_IdxError(k);
  } else if (!Get(self, k, func, false, i.b == 0)) {
    Raise_IdxError(k);
  }
  // The callee and its `this` go into neighbouring registers, where the call instruction expects
  // them: the function in its register b and the arguments from b + 1.
  stk[i.a] = func;
  stk[i.a + 1] = self;
}

bool SQVM::ForStep(SQObjectPtr& counter, const SQObjectPtr& limit, SQInteger stepandcmp) {
  // One byte packs both parts: the low two bits choose the comparison and the upper six hold a
  // signed step from -32 to 31. 0x04 is step 1 with comparison 0; 0xFC as a signed byte is -4, and
  // shifted right by 2 gives -1.
  IncLocal(counter, (int8_t)stepandcmp >> 2);
  return CmpOp(stepandcmp & 3, counter, limit);
}

bool SQVM::ResumeGenerator(SQGenerator* gen, SQObjectPtr& dest, bool raiseerror) {
  // Only a suspended generator can go on. A dead one has no registers left, and an active one has
  // its registers on the stack, where a second run would find nothing to restore.
  const char* refusal = gen->_state == SQGenerator::eDead      ? "resuming dead generator"
                        : gen->_state == SQGenerator::eRunning ? "resuming active generator"
                                                               : nullptr;
  if (refusal) {
    _lasterror = _ss(this)->Str(refusal);
    _errorhandled = false;
    return false;
  }
  SQObjectPtr genobj(gen);
  // The generator's registers start at the current top, above those of the running frame. genobj
  // holds a reference for the whole run, even if the script drops the generator meanwhile.
  return Execute(genobj, 0, _top, dest, raiseerror, ET_RESUME_GENERATOR);
}

bool SQVM::WakeUp(const SQObjectPtr& value, SQObjectPtr& outres, bool raiseerror, bool throwerror) {
  SQObjectPtr v = value;
  // The argument count and base are passed as 0 because these two modes ignore them: the suspended
  // frames are still on the call stack and supply their own. The value travels in the closure
  // parameter.
  return Execute(v, 0, 0, outres, raiseerror, throwerror ? ET_RESUME_THROW_VM : ET_RESUME_VM);
}

// The member entry `key` names on instance `in`, looked up once per class
// for each literal of a function.
static inline SQInteger CachedMember(SQInstance* in, const SQObjectPtr& key, SQMemberCache& cache) {
  const SQClass* c = in->_class;
  // The entry found is reused as long as instances of the same class come by. An instance of
  // another class has a different serial, so the lookup is repeated and the cache then serves that
  // class.
  if (c->_serial != cache.serial) {
    cache.member = in->MemberOf(key);
    cache.serial = c->_serial;
  }
  return cache.member;
}

// The node of `key` in table `t`, tried first where the literal's cache
// last found it: a hit skips hashing the key and walking the chain.
SQ_ALWAYS_INLINE static SQTable::HashNode* CachedNode(SQTable* t, const SQObject& key, SQMemberCache& cache) {
  // The remembered index may come from another table or from before a resize. The range test keeps
  // it inside this table, and comparing the key decides whether the node is the right one, so an
  // outdated index costs just a normal lookup.
  if (cache.node < (size_t)t->_numofnodes) {
    SQTable::HashNode* n = &t->_nodes[cache.node];
    if (_rawval(n->key) == _rawval(key) && type(n->key) == type(key)) return n;
  }
  SQTable::HashNode* n = t->GetNode(key);
  // An index is kept instead of a pointer, so the cache holds no address into nodes that a resize
  // deletes. It also hits in other tables that have the key at the same position.
  if (n) cache.node = (size_t)(n - t->_nodes);
  return n;
}

// Kept out of the interpreter loop, which stays smaller for the table paths.
[[gnu::noinline]] static const SQObjectPtr* InstanceSlot(SQInstance* in, const SQObjectPtr& key,
                                                         SQMemberCache* cache) {
  return in->MemberSlot(cache ? CachedMember(in, key, *cache) : in->MemberOf(key));
}

// Own slot of a table or member of an instance, when it can be read
// directly (not a weak reference); null sends the caller to the full lookup.
// A literal key comes with its member cache.
SQ_ALWAYS_INLINE static const SQObjectPtr* FastSlot(const SQObjectPtr& self, const SQObjectPtr& key,
                                                    SQMemberCache* cache = nullptr) {
  const SQObjectPtr* v = nullptr;
  if (type(self) == OT_TABLE) {
    SQTable::HashNode* n = cache ? CachedNode(_table(self), key, *cache) : _table(self)->GetNode(key);
    if (n) v = &n->val;
  } else if (type(self) == OT_INSTANCE) {
    v = InstanceSlot(_instance(self), key, cache);
  }
  // A weak reference has to be read as its target, which the full lookup does; returning the slot
  // here would hand the reference itself to the script.
  return (v && type(*v) != OT_WEAKREF) ? v : nullptr;
}

// Own slot of a table or field of an instance, which a set with a literal
// key overwrites in place; null sends the caller to the full protocol.
static inline SQObjectPtr* FastSetSlot(const SQObjectPtr& self, const SQObjectPtr& key, SQMemberCache& cache) {
  if (type(self) == OT_TABLE) {
    SQTable::HashNode* n = CachedNode(_table(self), key, cache);
    // Only an existing slot is returned. A missing key goes to the full protocol, where delegates
    // and metamethods have their say.
    return n ? &n->val : nullptr;
  }
  return type(self) == OT_INSTANCE ? _instance(self)->FieldSlot(CachedMember(_instance(self), key, cache)) : nullptr;
}

// Integers order by the sign of their wrapping difference.
static inline bool IntCmp(SQInteger op, SQInteger a, SQInteger b) { return sq_cmpholds(op, IntSub(a, b)); }

// With GCC and Clang the dispatch jumps through a table of labels instead of
// the switch; the compiler copies that jump to the end of every
// instruction's code (see CMakeLists.txt), so the branch predictor tells
// the opcodes apart. Instructions leave through a plain `goto` so the
// destructors of their locals run.
//
// The frame's position (ci->_ip) is what errors, calls, the debug hook and
// stack queries read. Most instructions store it before they run (their
// table entry goes through a stub that does). The instructions below store
// it themselves, only on the paths that can raise an error or run other
// code, so the common path of a loop or call runs without that store.
constexpr bool SqStoresPositionItself(SQOpcode op) {
  // An opcode may be listed only if its code calls SAVE_IP on each path that can raise or run
  // other code. Otherwise errors, line lookups and PrepareCall would read the position of an
  // earlier instruction.
  switch (op) {
    case OP_LOAD:
    case OP_LOADINT:
    case OP_LOADFLOAT:
    case OP_LOADBOOL:
    case OP_LOADROOT:
    case OP_MOVE:
    case OP_GETK:
    case OP_SETK:
    case OP_PREPCALLK:
    case OP_RETURN:
    case OP_ADD:
    case OP_SUB:
    case OP_MUL:
    case OP_ADDI:
    case OP_SUBI:
    case OP_JCMP:
    case OP_JCMPI:
    case OP_FORSTEP:
    case OP_FORSTEPI:
    case OP_JMP:
    case OP_JZ:
    case OP_JNZ:
    case OP_INCL:
    case OP_COMPARITHK:
    case OP_FOREACH: return true;
    default: return false;
  }
}
#if defined(__GNUC__)
#define SQ_THREADED_DISPATCH 1
// Gives each instruction a case label and a goto label of the same name, so the switch and the
// table reach the same code.
#define OPCODE(name) \
  case OP_##name:    \
  L_OP_##name
#else
#define SQ_THREADED_DISPATCH 0
#define OPCODE(name) case OP_##name
#endif
#define NEXT() goto dispatch

// The stack never moves, so the current frame's registers are cached in
// `stk`, and its instruction pointer in `ip`; both are refreshed whenever
// the current frame changes.
#define STK(n) stk[(n)]
// The stored position is that of the next instruction, since ip has already advanced. A frame that
// resumes from it therefore continues after the call it made.
#define SAVE_IP() (ci->_ip = ip)
// The instruction being run. It is read through `ip`, not copied, so that
// only `ip` has to stay in a register from one instruction to the next.
#define INS (ip[-1])
#define TARGET STK(INS.a)
// Takes the instruction's jump when `cond` holds. Every backward jump
// counts against the instruction budget, so a runaway loop ends.
#define JUMP_IF(cond)                                    \
  do {                                                   \
    if (cond) {                                          \
      if (INS.arg < 0 && _opsbudget && --_opsleft <= 0) { \
        SAVE_IP();                                       \
        Raise_Error("instruction limit exceeded");       \
      }                                                  \
      ip += INS.arg;                                     \
    }                                                    \
  } while (0)
// The order matters: ip is read from the frame that ci has just been set to. The old ci must not
// be used once the call stack has changed, as it may refer to a frame that is gone.
#define REFRESH() (ci = &_callsstack.back(), stk = _stack + _stackbase, ip = ci->_ip)

bool SQVM::Execute(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres,
                   bool raiseerror, ExecutionType et) {
  // Frames from this index on belong to this run. Unwinding stops here, and traps of lower frames
  // are left to the runs that own them.
  SQInteger rootci = (SQInteger)_callsstack.size();
  SQInteger entrybase = _stackbase, entrytop = _top;
  SQCallInfo* ci = nullptr;
  SQObjectPtr* stk = nullptr;
  const SQInstruction* ip = nullptr;
  try {
    // This guard covers just the setup, and placing it inside the try turns a native stack
    // overflow into a false result. It ends with the block, so the second guard below raises the
    // count to the same level and cannot exceed the limit.
    NativeNest nest(this);
    switch (et) {
      case ET_CALL: {
        SQObjectPtr gen;
        // A target of -1 means that no register receives the result. The frame is marked as root
        // below, so its value leaves through outres.
        StartCall(_closure(closure), -1, nargs, stackbase, &gen);
        // For a generator function there is no frame to run: the new generator is the result.
        if (type(gen) == OT_GENERATOR) {
          outres = gen;
          return true;
        }
        REFRESH();
        // Tells the return code to leave Execute when this frame ends. Without it the loop would
        // carry on in the frame below, which an outer run or a native is still using.
        ci->_root = true;
        break;
      }
      case ET_RESUME_GENERATOR: {
        SQGenerator* gen = _generator(closure);
        SQClosure* clo = _closure(gen->_closure);
        SQFunctionProto* func = clo->Proto();
        SQInteger newtop = stackbase + func->_stacksize;
        if (newtop + kNativeStackHeadroom > _initialized) GrowStack(newtop);
        // The frame is built by hand instead of through StartCall, as the arguments were checked
        // when the generator was made and its registers only need restoring.
        _callsstack.emplace_back();
        REFRESH();
        ci->_closure = gen->_closure;
        ci->_generator = gen;
        ci->_root = true;
        // Saved while _stackbase and _top still describe the resuming code; both are changed
        // further down.
        ci->_prevstkbase = _stackbase;
        ci->_prevtop = _top;
        ci->_ip = func->_instructions.data() + gen->_ip;
        ci->_literals = func->_literals.data();
        ci->_membercaches = func->_membercaches.data();
        // Taken before the extra arguments are pushed, so it marks where they begin. They may land
        // at a different place on each resume, which is why the frame holds a start index.
        ci->_vargsbase = (SQInteger)_vargsstack.size();
        ci->_nvargs = (SQInteger)gen->_vargs.size();
        for (auto& o : gen->_vargs) _vargsstack.push_back(std::move(o));
        gen->_vargs.clear();
        // Values are moved, so while the generator runs its state lives only on the VM stack. A
        // yield moves it back into the generator.
        for (SQInteger n = 0; n < (SQInteger)gen->_stack.size(); n++) _stack[stackbase + n] = std::move(gen->_stack[(size_t)n]);
        gen->_stack.clear();
        for (auto& t : gen->_traps) {
          // Saved traps hold offsets, because the registers may now start elsewhere: a trap with
          // base offset 0 resumed at 40 gets base 40. The instruction index becomes a pointer
          // again, and rootci is the index of the frame just pushed.
          _etraps.push_back({rootci, stackbase + t._stackbase, func->_instructions.data() + t._ip, t._extarget});
        }
        ci->_etraps = (SQInteger)gen->_traps.size();
        gen->_traps.clear();
        _stackbase = stackbase;
        _top = newtop;
        // Needed a second time because _stackbase has changed since the first, and stk still
        // points at the resuming code's registers.
        REFRESH();
        gen->_state = SQGenerator::eRunning;
        break;
      }
      case ET_RESUME_VM:
      case ET_RESUME_THROW_VM: {
        // The suspended run left its frames on the call stack, so this run takes over its root
        // index. The index computed on entry would lie above those frames, and neither traps nor
        // unwinding would reach them.
        rootci = _suspended_rootci;
        // On an error the stack goes back to where the suspended run began.
        entrybase = _callsstack[(size_t)rootci]._prevstkbase;
        entrytop = _callsstack[(size_t)rootci]._prevtop;
        _suspended = false;
        REFRESH();
        // The wake-up value takes the place of the result of the native call that suspended, so
        // the script sees it as what that call returned.
        if (_suspended_target != -1) STK(_suspended_target) = closure;
        break;
      }
    }
  } catch (const SQException&) {
    // An error before the first instruction is reported here without consulting the traps, since
    // the loop that deals with them has not begun.
    if (raiseerror && !_errorhandled) CallErrorHandler(_lasterror);
    return false;
  }
  NativeNest nest(this);
  bool throwonresume = et == ET_RESUME_THROW_VM;
#if SQ_THREADED_DISPATCH
// Opcodes that store their own position are entered directly; the others go through a stub that
// stores it first. The entries must be in opcode order, because the opcode is the index.
#define SQ_OPCODE_LABEL(name) (SqStoresPositionItself(OP_##name) ? &&L_OP_##name : &&L_SAVE_##name),
  static const void* const kDispatch[OP_LAST] = {SQ_OPCODE_LIST(SQ_OPCODE_LABEL)};
#undef SQ_OPCODE_LABEL
#endif

exception_restore:
  // The label stands before the try because C++ does not allow a jump into a try block. After a
  // trap is taken, the catch code comes back here and the loop starts again under a fresh try.
  try {
    if (throwonresume) {
      // Cleared before throwing, since a trap that catches the error returns to this same spot and
      // would otherwise throw again. Throwing inside the try lets the suspended script catch the
      // error at the point where it waits.
      throwonresume = false;
      throw SQException();
    }
    for (;;) {
    dispatch:
      // Advancing first means jumps count from the next instruction. At index 10, ip becomes 11,
      // so an argument of 3 goes on at 14 and an argument of -1 runs the same instruction again.
      ip++;
#if SQ_THREADED_DISPATCH
      goto* kDispatch[INS.op];
#else
      SAVE_IP();
#endif
      switch (INS.op) {
        OPCODE(LOAD): TARGET = ci->_literals[(size_t)INS.arg]; NEXT();
        OPCODE(LOADINT): TARGET = (SQInteger)INS.arg; NEXT();
        OPCODE(LOADFLOAT): {
          SQFloat f;
          // The argument field holds the bits of the float, not a number to convert. Copying the
          // bytes reads them without breaking the aliasing rules.
          memcpy(&f, &INS.arg, sizeof(f));
          TARGET = f;
          NEXT();
        }
        OPCODE(LOADNULLS):
          for (SQInteger n = 0; n < INS.arg; n++) STK(INS.a + n).Null();
          NEXT();
        OPCODE(LOADBOOL): TARGET = SQObjectPtr(INS.arg != 0); NEXT();
        OPCODE(LOADROOT): TARGET = _roottable; NEXT();
        OPCODE(MOVE): TARGET = STK(INS.b); NEXT();
        OPCODE(GETK): {
          const SQObjectPtr& key = ci->_literals[(size_t)INS.arg];
          const SQObjectPtr& self = STK(INS.b);
          // v points into the table or the class data and is used at once, before anything can run
          // that might move it.
          if (const SQObjectPtr* v = FastSlot(self, key, &ci->_membercaches[INS.arg])) {
            TARGET = *v;
            NEXT();
          }
          SAVE_IP();
          // The result goes through a temporary because the target may be the register that holds
          // self, which has to stay intact while Get runs.
          SQObjectPtr tmp;
          if (!Get(self, key, tmp, false, INS.c != 0)) Raise_IdxError(key);
          TARGET = std::move(tmp);
          NEXT();
        }
        OPCODE(GET): {
          SQObjectPtr tmp;
          if (!Get(STK(INS.b), STK(INS.c), tmp, false, INS.arg != 0)) Raise_IdxError(STK(INS.c));
          TARGET = std::move(tmp);
          NEXT();
        }
        OPCODE(SETK): {
          const SQObjectPtr& key = ci->_literals[(size_t)INS.arg];
          if (SQObjectPtr* slot = FastSetSlot(STK(INS.b), key, ci->_membercaches[INS.arg])) {
            *slot = STK(INS.c);
          } else {
            SAVE_IP();
            if (!Set(STK(INS.b), key, STK(INS.c), INS.b == 0)) Raise_IdxError(key);
          }
          // kNoReg means that nothing uses the value of the assignment expression, so no register
          // is written.
          if (INS.a != kNoReg) TARGET = STK(INS.c);
          NEXT();
        }
        OPCODE(SET): {
          if (!Set(STK(INS.b), STK(INS.c), STK(INS.arg), INS.b == 0)) Raise_IdxError(STK(INS.c));
          if (INS.a != kNoReg) TARGET = STK(INS.arg);
          NEXT();
        }
        OPCODE(NEWSLOT): {
          NewSlot(STK(INS.b), STK(INS.c), STK(INS.arg), false);
          if (INS.a != kNoReg) TARGET = STK(INS.arg);
          NEXT();
        }
        OPCODE(NEWMEMBER): {
          // The argument packs two things: the low byte is the register of the attributes and the
          // bits above it are the static flag. 0x103 means register 3 and a static member.
          SQInteger attrreg = INS.arg & 0xFF;
          bool bstatic = (INS.arg >> 8) != 0;
          SQClass* c = _class(STK(INS.a));
          SQObjectPtr attrs;
          if (attrreg != kNoReg) attrs = STK(attrreg);
          // A class with this metamethod takes over the whole step: it gets the name, the value
          // and the attributes, and neither NewSlot nor SetAttributes runs.
          if (type(c->_metamethods[MT_NEWMEMBER]) != OT_NULL) {
            SQObjectPtr args[3] = {STK(INS.b), STK(INS.c), attrs}, dummy;
            if (!CallMetaMethod(c->_metamethods[MT_NEWMEMBER], STK(INS.a), 3, args, dummy)) throw SQException();
            NEXT();
          }
          NewSlot(STK(INS.a), STK(INS.b), STK(INS.c), bstatic);
          if (attrreg != kNoReg) c->SetAttributes(STK(INS.b), attrs);
          NEXT();
        }
        OPCODE(DELETE): {
          SQObjectPtr res;
          DeleteSlot(STK(INS.b), STK(INS.c), res);
          TARGET = std::move(res);
          NEXT();
        }
        OPCODE(PREPCALLK): {
          if (const SQObjectPtr* v = FastSlot(STK(INS.b), ci->_literals[INS.arg], &ci->_membercaches[INS.arg])) {
            // `this` first: the callee register may be the one holding it.
            STK(INS.a + 1) = STK(INS.b);
            STK(INS.a) = *v;
            NEXT();
          }
          SAVE_IP();
          PrepareCall(ci->_literals[INS.arg], stk);
          NEXT();
        }
        OPCODE(PREPCALL): {
          if (const SQObjectPtr* v = FastSlot(STK(INS.b), STK(INS.c))) {
            // `this` has to be copied before the callee is written, since register a may be the
            // same as b. v points into the container, which the copied `this` still keeps alive.
            STK(INS.a + 1) = STK(INS.b);
            STK(INS.a) = *v;
            NEXT();
          }
          PrepareCall(STK(INS.c), stk);
          NEXT();
        }
        OPCODE(CALL):
        OPCODE(TAILCALL): {
          // Calls count against the budget just as backward jumps do, so recursion without a loop
          // also comes to an end.
          if (_opsbudget && --_opsleft <= 0) Raise_Error("instruction limit exceeded");
          SQInteger nargs = INS.c;
          // Register b holds the callee and the arguments follow it, beginning with `this`. They
          // become the first registers of the new frame without being copied.
          SQInteger base = _stackbase + INS.b + 1;
          if (type(STK(INS.b)) == OT_CLOSURE && INS.op == OP_CALL) {
            // The common call: a plain function given exactly its parameters.
            // The callee register keeps the closure alive during the call.
            SQClosure* callee = _closure(STK(INS.b));
            // The comparison with _plainnargs replaces the checks of StartCall for defaults, extra
            // arguments and generators, and a bound environment would have to replace `this`. Any
            // other case falls through to the general code.
            if (callee->_plainnargs == nargs && type(callee->_env) == OT_NULL) {
              ci = EnterFrame(callee, INS.a, base);
              stk = _stack + base;
              ip = ci->_ip;
              NEXT();
            }
          }
          if (type(STK(INS.b)) == OT_NATIVECLOSURE) {
            // As above, the callee register keeps the native alive. A
            // target below the native's frame takes the result directly.
            bool suspend;
            {
              // The guard lives in an inner block so that its count is already gone when
              // _nnativecalls is tested after the call.
              NativeNest n2(this);
              if (INS.a <= INS.b) {
                suspend = CallNative(_nativeclosure(STK(INS.b)), nargs, base, TARGET);
              } else {
                // A target above register b lies within the native's own stack area, so the result
                // waits in a local until that frame has been dropped.
                SQObjectPtr ret;
                suspend = CallNative(_nativeclosure(STK(INS.b)), nargs, base, ret);
                if (!suspend) TARGET = std::move(ret);
              }
            }
            if (suspend) {
              SQObjectPtr yielded;
              LeaveSuspendedNative(yielded);
              // A count of 1 means this run of Execute is the only one active. With more, outer
              // C++ frames are still waiting for results and could not be left and entered again
              // later.
              if (_nnativecalls != 1) Raise_Error("cannot suspend through native calls/metamethods");
              // The script frames are not unwound. These three fields tell a later wake-up where
              // the value goes and which frame was the root, and the function returns as if the
              // call had finished.
              _suspended = true;
              _suspended_target = INS.a;
              _suspended_rootci = rootci;
              outres = std::move(yielded);
              return true;
            }
            NEXT();
          }
          // A reference of its own is needed, because the cases below may overwrite register b or
          // clear it along with the old frame.
          SQObjectPtr clo = STK(INS.b);
          switch (type(clo)) {
            case OT_CLOSURE: {
              // The frame is reused only when nothing else depends on it. A frame with traps has
              // entries that name it, a running generator must be marked when its frame ends, and
              // a generator callee enters no frame. Those cases become an ordinary call.
              if (INS.op == OP_TAILCALL && !_closure(clo)->Proto()->_bgenerator && !ci->_generator && !ci->_etraps) {
                // Reuse this frame: move the arguments down to its base.
                SQInteger tbase = _stackbase;
                // Each argument moves down from register b + 1 + n to n. The source is above the
                // destination, so going upward does not overwrite an argument that still has to
                // move.
                for (SQInteger n = 0; n < nargs; n++) STK(n) = std::move(STK(INS.b + 1 + n));
                SQInteger target = ci->_target;
                bool root = ci->_root;
                // This frame's extra arguments go before StartCall adds those of the callee, so a
                // long series of tail calls does not pile them up.
                if (ci->_nvargs) _vargsstack.resize((size_t)ci->_vargsbase);
                // Releases the locals of the finished function, along with the vacated argument
                // registers, before the callee uses the same area.
                for (SQInteger n = tbase + nargs; n < _top; n++) _stack[n].Null();
                // With the caller's base and top back in force, the new frame is entered as if the
                // caller had made the call, and it returns there directly. The target and the root
                // flag are carried over for the same reason.
                _stackbase = ci->_prevstkbase;
                _top = ci->_prevtop;
                // The old frame's function lives until the new frame is set up.
                SQObjectPtr keep = std::move(ci->_keep);
                _callsstack.pop_back();
                SQObjectPtr gen;
                StartCall(_closure(clo), target, nargs, tbase, &gen);
                REFRESH();
                ci->_root = root;
                // The register that held the closure has been cleared or reused, so the frame
                // itself has to keep the running function alive.
                ci->_keep = clo;
                NEXT();
              }
              SQObjectPtr gen;
              StartCall(_closure(clo), INS.a, nargs, base, &gen);
              if (type(gen) == OT_GENERATOR) {
                TARGET = gen;
                // No frame took over these registers, and StartCall only copied the declared
                // parameters into the generator. Clearing them keeps the stack from holding the
                // objects any longer.
                for (SQInteger n = base; n < base + nargs; n++) _stack[n].Null();
                break;
              }
              REFRESH();
              NEXT();
            }
            case OT_CLASS: {
              SQObjectPtr inst(CreateClassInstance(_class(clo)));
              SQClass* c = _class(clo);
              _stack[base] = inst;
              // The result is stored before the constructor runs, because a script constructor
              // merely enters a frame here and finishes many instructions later. Its target is -1,
              // so its return value does not replace the instance.
              TARGET = inst;
              if (c->_constructoridx != -1) {
                SQObjectPtr ctor = c->_methods[(size_t)c->_constructoridx].val;
                if (type(ctor) == OT_CLOSURE) {
                  SQObjectPtr gen;
                  StartCall(_closure(ctor), -1, nargs, base, &gen);
                  REFRESH();
                  NEXT();
                }
                SQObjectPtr dummy;
                // A constructor that is not a script closure runs to its end within this line, and
                // a failure is thrown into this run.
                CallOrThrow(ctor, nargs, base, dummy);
              }
              break;
            }
            case OT_TABLE:
            case OT_USERDATA:
            case OT_INSTANCE: {
              SQObjectPtr mm;
              if (!GetMetaMethod(clo, MT_CALL, mm)) Raise_Error("attempt to call '%s'", sq_typename(clo));
              SQObjectPtr ret;
              // The object called is passed as an extra first argument. It already sits in
              // register b, just below the others, so the call starts at base - 1 and 2 arguments
              // become 3.
              CallOrThrow(mm, nargs + 1, base - 1, ret);
              // Register b was the first argument slot of that call and may have been changed by
              // it, so the object is put back.
              STK(INS.b) = clo;
              TARGET = std::move(ret);
              break;
            }
            default: Raise_Error("attempt to call '%s'", sq_typename(clo));
          }
          NEXT();
        }
        OPCODE(RETURN):
          if (ci->Plain() && type(_debughook) == OT_NULL) {
            // Back into the calling script frame; nothing can observe the
            // returning frame's registers any more, so the value moves. It
            // is held as a bare value, which stays in machine registers.
            SQObject retval{OT_NULL, {}};
            if (INS.a != kNoReg) {
              retval = STK(INS.a);
              // The register gives up its reference; a number stays as it
              // is, as leaving the frame leaves numbers alone.
              if (ISREFCOUNTED(type(retval))) {
                STK(INS.a)._type = OT_NULL;
                STK(INS.a)._unVal.raw = 0;
              }
            }
            // The target, the caller's base and its top are read out of ci first, because
            // pop_plain gives that frame up and returns the one below it.
            SQInteger target = ci->_target;
            SQInteger callerbase = ci->_prevstkbase;
            ReleaseRegisters();
            _stackbase = callerbase;
            _top = ci->_prevtop;
            ci = _callsstack.pop_plain();
            stk = _stack + callerbase;
            ip = ci->_ip;
            // The value is a bare object holding one reference that nothing else will release. It
            // is either handed to the target register or, when the target is -1, released here.
            if (target != -1) sq_moveinto(STK(target), retval);
            else sq_releasevalue(retval);
            NEXT();
          }
          // The fall through enters the code below directly and passes by the stub that stores the
          // position for a yield, so a return has to store it for the debug hook.
          SAVE_IP();
          [[fallthrough]];
        OPCODE(YIELD): {
          SQObjectPtr retval;
          // The value is copied before the registers are moved into the generator; taking it
          // afterwards would find the register empty.
          if (INS.a != kNoReg) retval = STK(INS.a);
          if (SQGenerator* gen = ci->_generator) {
            if (INS.op == OP_YIELD) {
              SQFunctionProto* func = _closure(ci->_closure)->Proto();
              gen->_stack.resize((size_t)func->_stacksize);
              for (SQInteger n = 0; n < func->_stacksize; n++) gen->_stack[(size_t)n] = std::move(STK(n));
              // The index is that of the instruction after the yield, so the next resume goes on
              // there.
              gen->_ip = (SQInteger)(ci->_ip - func->_instructions.data());
              // The traps of this frame are the last ones on the trap stack. They are saved with
              // offsets from the frame's base and from the start of its code, since the next
              // resume may place the frame elsewhere.
              for (SQInteger n = (SQInteger)_etraps.size() - ci->_etraps; n < (SQInteger)_etraps.size(); n++) {
                const SQExceptionTrap& t = _etraps[(size_t)n];
                gen->_traps.push_back({t._stackbase - _stackbase, (SQInteger)(t._ip - func->_instructions.data()),
                                       t._extarget});
              }
              for (SQInteger n = 0; n < ci->_nvargs; n++)
                gen->_vargs.push_back(std::move(_vargsstack[(size_t)(ci->_vargsbase + n)]));
              gen->_state = SQGenerator::eSuspended;
            } else {
              // A plain return ends the generator, and ResumeGenerator refuses it from then on.
              gen->_state = SQGenerator::eDead;
            }
          }
          if (type(_debughook) != OT_NULL && !_inhook) CallDebugHook('r', 0);
          // Both are copied because LeaveFrame takes away the frame that ci points to.
          bool root = ci->_root;
          SQInteger target = ci->_target;
          LeaveFrame();
          // The value of a root frame goes to whoever called Execute. Any other frame was entered
          // by this loop, so the loop continues in the frame below.
          if (root) {
            outres = std::move(retval);
            return true;
          }
          REFRESH();
          if (target != -1) STK(target) = std::move(retval);
          NEXT();
        }
        OPCODE(RESUME): {
          if (type(STK(INS.b)) != OT_GENERATOR) Raise_Error("trying to resume a '%s',only genenerator can be resumed", sq_typename(STK(INS.b)));
          SQObjectPtr res;
          // The generator runs in a nested Execute with its error handler call switched off. A
          // failure is thrown again here, so a trap around the resume can catch it and the
          // outermost run does the reporting.
          if (!ResumeGenerator(_generator(STK(INS.b)), res, false)) throw SQException();
          TARGET = std::move(res);
          NEXT();
        }
        OPCODE(ADD): {
          const SQObjectPtr &o1 = STK(INS.b), &o2 = STK(INS.c);
          // Two integers need neither the stored position nor a call, and the result wraps on
          // overflow. Mixed or other types go to ArithOp with the position stored, as it may
          // raise.
          if (type(o1) == OT_INTEGER && type(o2) == OT_INTEGER) TARGET = IntAdd(_integer(o1), _integer(o2));
          else {
            SAVE_IP();
            ArithOp('+', TARGET, o1, o2);
          }
          NEXT();
        }
        OPCODE(SUB): {
          const SQObjectPtr &o1 = STK(INS.b), &o2 = STK(INS.c);
          if (type(o1) == OT_INTEGER && type(o2) == OT_INTEGER) TARGET = IntSub(_integer(o1), _integer(o2));
          else {
            SAVE_IP();
            ArithOp('-', TARGET, o1, o2);
          }
          NEXT();
        }
        OPCODE(MUL): {
          const SQObjectPtr &o1 = STK(INS.b), &o2 = STK(INS.c);
          if (type(o1) == OT_INTEGER && type(o2) == OT_INTEGER) TARGET = IntMul(_integer(o1), _integer(o2));
          else {
            SAVE_IP();
            ArithOp('*', TARGET, o1, o2);
          }
          NEXT();
        }
        OPCODE(ADDI): {
          const SQObjectPtr& o = STK(INS.b);
          if (type(o) == OT_INTEGER) TARGET = IntAdd(_integer(o), INS.arg);
          else {
            SAVE_IP();
            ArithOp('+', TARGET, o, SQObjectPtr((SQInteger)INS.arg));
          }
          NEXT();
        }
        OPCODE(SUBI): {
          const SQObjectPtr& o = STK(INS.b);
          if (type(o) == OT_INTEGER) TARGET = IntSub(_integer(o), INS.arg);
          else {
            SAVE_IP();
            ArithOp('-', TARGET, o, SQObjectPtr((SQInteger)INS.arg));
          }
          NEXT();
        }
        OPCODE(DIV): ArithOp('/', TARGET, STK(INS.b), STK(INS.c)); NEXT();
        OPCODE(MOD): ArithOp('%', TARGET, STK(INS.b), STK(INS.c)); NEXT();
        OPCODE(BITW): BitwiseOp(INS.arg, TARGET, STK(INS.b), STK(INS.c)); NEXT();
        OPCODE(EQ): TARGET = SQObjectPtr(IsEqual(STK(INS.b), STK(INS.c))); NEXT();
        OPCODE(NE): TARGET = SQObjectPtr(!IsEqual(STK(INS.b), STK(INS.c))); NEXT();
        OPCODE(CMP): TARGET = SQObjectPtr(CmpOp(INS.arg, STK(INS.b), STK(INS.c))); NEXT();
        OPCODE(JCMP): {
          const SQObjectPtr &o1 = STK(INS.a), &o2 = STK(INS.b);
          // The jump is taken when the comparison fails, so the code for the true case follows
          // directly. The comma expression stores the position only when CmpOp is needed, as that
          // call can raise or run a metamethod.
          JUMP_IF(!(type(o1) == OT_INTEGER && type(o2) == OT_INTEGER ? IntCmp(INS.c, _integer(o1), _integer(o2))
                                                                      : (SAVE_IP(), CmpOp(INS.c, o1, o2))));
          NEXT();
        }
        OPCODE(JCMPI): {
          const SQObjectPtr& o1 = STK(INS.a);
          // Register field b is used as a signed byte here, so constants from -128 to 127 fit:
          // 0xFF stands for -1.
          SQInteger imm = (int8_t)INS.b;
          JUMP_IF(!(type(o1) == OT_INTEGER ? IntCmp(INS.c, _integer(o1), imm) : (SAVE_IP(), CmpOp(INS.c, o1, SQObjectPtr(imm)))));
          NEXT();
        }
        OPCODE(FORSTEP): {
          SQObjectPtr& o1 = STK(INS.a);
          const SQObjectPtr& o2 = STK(INS.b);
          if (type(o1) == OT_INTEGER && type(o2) == OT_INTEGER) {
            // Step and comparison are unpacked as in ForStep. With a counter of 4, a limit of 5
            // and a step of 1, the counter becomes 5 before it is compared, and a failed
            // comparison takes the jump.
            sq_setintval(o1, IntAdd(_integer(o1), (int8_t)INS.c >> 2));
            JUMP_IF(!IntCmp(INS.c & 3, _integer(o1), _integer(o2)));
          } else {
            SAVE_IP();
            JUMP_IF(!ForStep(o1, o2, INS.c));
          }
          NEXT();
        }
        OPCODE(FORSTEPI): {
          SQObjectPtr& o1 = STK(INS.a);
          if (type(o1) == OT_INTEGER) {
            sq_setintval(o1, IntAdd(_integer(o1), (int8_t)INS.c >> 2));
            JUMP_IF(!IntCmp(INS.c & 3, _integer(o1), (int8_t)INS.b));
          } else {
            SAVE_IP();
            // The limit is a signed byte in field b, wrapped in an object here because the general
            // comparison takes objects.
            JUMP_IF(!ForStep(o1, SQObjectPtr((SQInteger)(int8_t)INS.b), INS.c));
          }
          NEXT();
        }
        OPCODE(EXISTS): TARGET = SQObjectPtr(Exists(STK(INS.b), STK(INS.c))); NEXT();
        OPCODE(INSTANCEOF): {
          const SQObjectPtr &o1 = STK(INS.b), &o2 = STK(INS.c);
          if (type(o1) != OT_INSTANCE || type(o2) != OT_CLASS)
            Raise_Error("cannot apply instanceof between a %s and a %s", sq_typename(o2), sq_typename(o1));
          TARGET = SQObjectPtr(_instance(o1)->InstanceOf(_class(o2)));
          NEXT();
        }
        OPCODE(AND):
          if (sq_isfalse(STK(INS.b))) {
            // The value that decides the expression is itself the result, so null && x gives null
            // and not false. The jump then skips the code for the right operand.
            TARGET = STK(INS.b);
            ip += INS.arg;
          }
          NEXT();
        OPCODE(OR):
          if (!sq_isfalse(STK(INS.b))) {
            // A true left operand is the result as it stands, and the right one is not evaluated.
            TARGET = STK(INS.b);
            ip += INS.arg;
          }
          NEXT();
        OPCODE(NOT): TARGET = SQObjectPtr(sq_isfalse(STK(INS.b))); NEXT();
        OPCODE(NEG): NegOp(TARGET, STK(INS.b)); NEXT();
        OPCODE(BWNOT):
          if (type(STK(INS.b)) != OT_INTEGER) Raise_Error("attempt to perform a bitwise op on a %s", sq_typename(STK(INS.b)));
          TARGET = (SQInteger)~_integer(STK(INS.b));
          NEXT();
        OPCODE(TYPEOF): {
          SQObjectPtr res;
          TypeOf(STK(INS.b), res);
          TARGET = std::move(res);
          NEXT();
        }
        OPCODE(CLONE): {
          SQObjectPtr res;
          Clone(STK(INS.b), res);
          TARGET = std::move(res);
          NEXT();
        }
        OPCODE(JMP):
          JUMP_IF(true);
          NEXT();
        OPCODE(JZ):
          JUMP_IF(sq_isfalse(STK(INS.a)));
          NEXT();
        OPCODE(JNZ):
          JUMP_IF(!sq_isfalse(STK(INS.a)));
          NEXT();
        OPCODE(INCL):
          if (type(STK(INS.a)) != OT_INTEGER) SAVE_IP();
          IncLocal(STK(INS.a), INS.arg);
          NEXT();
        OPCODE(PINCL): {
          SQObjectPtr old = STK(INS.b);
          SQObjectPtr res;
          if (type(old) == OT_INTEGER) res = IntAdd(_integer(old), INS.arg);
          else ArithOp('+', res, old, SQObjectPtr((SQInteger)INS.arg));
          // The variable is updated first and the old value is written last. If both are the same
          // register, as in x = x++, the old value is what remains.
          STK(INS.b) = std::move(res);
          TARGET = std::move(old);
          NEXT();
        }
        OPCODE(INC):
        OPCODE(PINC): {
          // Get, ArithOp and Set can each run script code, so the container and the key are held
          // in locals that such code cannot change. The read and the write then use the same pair.
          SQObjectPtr self = STK(INS.b), key = STK(INS.c), old, res;
          if (!Get(self, key, old, false, INS.b == 0)) Raise_IdxError(key);
          ArithOp('+', res, old, SQObjectPtr((SQInteger)INS.arg));
          if (!Set(self, key, res, INS.b == 0)) Raise_IdxError(key);
          TARGET = INS.op == OP_INC ? res : old;
          NEXT();
        }
        OPCODE(COMPARITH): {
          SQObjectPtr res;
          // The upper half of the argument is the operator character and the lower 16 bits are the
          // register of the right operand: 0x2B0007 means '+' with register 7.
          CompoundArith(INS.arg >> 16, STK(INS.b), STK(INS.c), STK(INS.arg & 0xFFFF), INS.b == 0, res);
          if (INS.a != kNoReg) TARGET = std::move(res);
          NEXT();
        }
        OPCODE(COMPARITHK): {
          const SQObjectPtr& key = ci->_literals[(size_t)(INS.arg & kMaxPackedLiteral)];
          const SQObjectPtr& val = STK(INS.c);
          // The top byte is the operator and the masked low part is the index of the key literal,
          // so this form needs no register for the key.
          SQInteger op = INS.arg >> 24;
          SQObjectPtr* slot = FastSetSlot(STK(INS.b), key, ci->_membercaches[INS.arg & kMaxPackedLiteral]);
          if (slot && sq_isnumeric(*slot) && sq_isnumeric(val)) {
            // Arithmetic on two numbers calls nothing, so the slot stays put.
            if (type(*slot) == OT_INTEGER && type(val) == OT_INTEGER && op == '+')
              sq_setintval(*slot, IntAdd(_integer(*slot), _integer(val)));
            else if (type(*slot) == OT_INTEGER && type(val) == OT_INTEGER && op == '-')
              sq_setintval(*slot, IntSub(_integer(*slot), _integer(val)));
            else {
              SAVE_IP();
              ArithOp(op, *slot, *slot, val);
            }
            // The slot pointer is still good here because the arithmetic on numbers did not touch
            // the container.
            if (INS.a != kNoReg) TARGET = *slot;
            NEXT();
          }
          SAVE_IP();
          SQObjectPtr res;
          // Reached when the slot is missing, belongs to another type of container or does not
          // hold a number, so delegates and metamethods may be involved. The result waits in res
          // because the target may be one of the operands.
          CompoundArith(op, STK(INS.b), key, val, INS.b == 0, res);
          if (INS.a != kNoReg) TARGET = std::move(res);
          NEXT();
        }
        OPCODE(NEWTABLE): TARGET = SQObjectPtr(SQTable::Create(_sharedstate, INS.arg)); NEXT();
        OPCODE(NEWARRAY): {
          SQArray* a = SQArray::Create(_sharedstate, 0);
          // Only the capacity is set; the array has length 0 until the append instructions fill
          // it.
          a->_values.reserve((size_t)INS.arg);
          TARGET = SQObjectPtr(a);
          NEXT();
        }
        OPCODE(APPENDARRAY): _array(STK(INS.a))->_values.push_back(STK(INS.b)); NEXT();
        OPCODE(CLOSURE): {
          SQClosure* parent = _closure(ci->_closure);
          SQFunctionProto* func = _funcproto(parent->Proto()->_functions[(size_t)INS.arg]);
          SQClosure* c = SQClosure::Create(_sharedstate, func);
          // Holds the closure while it is being filled, so a failed symbol lookup below releases
          // it.
          SQObjectPtr cobj(c);
          for (auto& ov : func->_outervalues) {
            switch (ov._type) {
              // Outer values are copied when the closure is created. A later assignment to the
              // local in the enclosing function does not change what the closure sees, though a
              // shared table or array is still the same object.
              case otLOCAL: c->_outervalues.push_back(STK(_integer(ov._src))); break;
              case otOUTER: c->_outervalues.push_back(parent->_outervalues[(size_t)_integer(ov._src)]); break;
              case otSYMBOL: {
                SQObjectPtr val;
                // A symbol is looked up by name starting from the current `this`, once, at the
                // moment the closure is created. A name that is not found raises an error here and
                // not when the function runs.
                if (!Get(STK(0), ov._src, val, false, true)) Raise_IdxError(ov._src);
                c->_outervalues.push_back(val);
                break;
              }
            }
          }
          // The list names registers of the current frame that already hold the default values.
          // They are computed once per closure and not again on each call.
          for (SQInteger r : func->_defaultparams) c->_defaultparams.push_back(STK(r));
          TARGET = std::move(cobj);
          NEXT();
        }
        OPCODE(GETOUTER): TARGET = _closure(ci->_closure)->_outervalues[(size_t)INS.arg]; NEXT();
        OPCODE(CLASS): {
          SQClass* base = nullptr;
          if (INS.b != kNoReg) {
            if (type(STK(INS.b)) != OT_CLASS) Raise_Error("trying to inherit from a %s", sq_typename(STK(INS.b)));
            base = _class(STK(INS.b));
          }
          SQObjectPtr attrs;
          if (INS.c != kNoReg) attrs = STK(INS.c);
          SQObjectPtr cls(SQClass::Create(_sharedstate, base));
          _class(cls)->_attributes = attrs;
          // The base class is told about the new class before the result reaches its register. If
          // its metamethod fails, the target keeps its old value.
          if (base && type(base->_metamethods[MT_INHERITED]) != OT_NULL) {
            SQObjectPtr dummy;
            if (!CallMetaMethod(base->_metamethods[MT_INHERITED], cls, 1, &attrs, dummy)) throw SQException();
          }
          TARGET = std::move(cls);
          NEXT();
        }
        OPCODE(FOREACH): {
          const SQObjectPtr& cont = STK(INS.a);
          // Three registers in a row serve the loop: b is the key, b + 1 the value and b + 2 the
          // position. A null position means that the loop has not started.
          const SQObjectPtr& pos = STK(INS.b + 2);
          if ((type(cont) == OT_ARRAY || type(cont) == OT_TABLE) && (type(pos) == OT_INTEGER || type(pos) == OT_NULL)) {
            // Arrays and tables step straight into the loop variables.
            SQInteger n = type(pos) == OT_INTEGER ? _integer(pos) : 0;
            n = type(cont) == OT_ARRAY ? _array(cont)->Next(n, STK(INS.b), STK(INS.b + 1))
                                       : _table(cont)->Next(n, STK(INS.b), STK(INS.b + 1));
            // At the end the loop variables and the position stay as they are, and the jump leaves
            // the loop. Otherwise the position returned is stored for the next round.
            if (n == -1) ip += INS.arg;
            else STK(INS.b + 2) = n;
            NEXT();
          }
          SAVE_IP();
          // Other containers can run script code to find the next element, so the container and
          // the position are copied and the registers are written only after that has succeeded.
          SQObjectPtr key, val, itr = STK(INS.b + 2);
          SQObjectPtr container = STK(INS.a);
          if (!ForEachNext(container, key, val, itr)) {
            ip += INS.arg;
            NEXT();
          }
          STK(INS.b) = std::move(key);
          STK(INS.b + 1) = std::move(val);
          STK(INS.b + 2) = std::move(itr);
          NEXT();
        }
        OPCODE(PUSHTRAP):
          _etraps.push_back({(SQInteger)_callsstack.size() - 1, _stackbase, ip + INS.arg, INS.a});
          // The frame counts its own traps. The count tells a yield how many to save and keeps a
          // tail call from reusing a frame that still has some.
          ci->_etraps++;
          NEXT();
        OPCODE(POPTRAP):
          _etraps.resize(_etraps.size() - (size_t)INS.arg);
          ci->_etraps -= INS.arg;
          NEXT();
        OPCODE(THROW): Raise_Error(STK(INS.a));
        OPCODE(DELEGATE): {
          SQObjectPtr t = STK(INS.b), d = STK(INS.c);
          if (type(t) != OT_TABLE) Raise_Error("delegating a '%s'", sq_typename(t));
          if (type(d) == OT_TABLE) {
            // A false result means that the table would end up in its own chain of delegates,
            // where a lookup for a missing key would not come to an end.
            if (!_table(t)->SetDelegate(_table(d))) Raise_Error("delegate cycle detected");
          } else if (type(d) == OT_NULL) {
            _table(t)->SetDelegate(nullptr);
          } else {
            Raise_Error("using '%s' as delegate", sq_typename(d));
          }
          TARGET = std::move(t);
          NEXT();
        }
        OPCODE(GETPARENT): {
          const SQObjectPtr& o = STK(INS.b);
          switch (type(o)) {
            case OT_TABLE:
              if (_table(o)->_delegate) TARGET = SQObjectPtr(_table(o)->_delegate);
              else TARGET.Null();
              break;
            case OT_CLASS:
              if (_class(o)->_base) TARGET = SQObjectPtr(_class(o)->_base);
              else TARGET.Null();
              break;
            default: Raise_Error("the %s type doesn't have a parent slot", sq_typename(o));
          }
          NEXT();
        }
        OPCODE(VARGC): TARGET = ci->_nvargs; NEXT();
        OPCODE(GETVARGV): {
          const SQObjectPtr& idx = STK(INS.b);
          // A call without extra arguments has no var args, even in a function
          // declared with "...".
          if (!_closure(ci->_closure)->Proto()->_varparams || ci->_nvargs == 0)
            Raise_Error("the function doesn't have var args");
          if (!sq_isnumeric(idx)) Raise_Error("indexing 'vargv' with %s", sq_typename(idx));
          SQInteger n = tointeger(idx);
          // Valid indices run from 0 to the number of extra arguments minus 1. Without this test
          // the index would reach the extra arguments of other frames, which share the same stack.
          if (n < 0 || n >= ci->_nvargs) Raise_Error("vargv index out of range");
          TARGET = _vargsstack[(size_t)(ci->_vargsbase + n)];
          NEXT();
        }
        OPCODE(LINE):
          if (type(_debughook) != OT_NULL && !_inhook) CallDebugHook('l', INS.arg);
          NEXT();
        default: Raise_Error("invalid instruction");
      }
#if SQ_THREADED_DISPATCH
      // Keeps the loop from running into the stubs below, which are meant to be entered through
      // the dispatch table only.
      continue;
      // The table's way into the instructions that do not store the
      // frame's position themselves.
#define SQ_SAVING_ENTRY(name) \
  L_SAVE_##name:              \
  SAVE_IP();                  \
  goto L_OP_##name;
      SQ_OPCODE_LIST(SQ_SAVING_ENTRY)
#undef SQ_SAVING_ENTRY
#endif
    }
  } catch (const SQException&) {
  } catch (const std::bad_alloc&) {
    // A script that asks for more memory than there is gets a script error.
    _lasterror = _ss(this)->Str("out of memory");
    _errorhandled = false;
  }
  {
    // A copy is kept because the handler call and the release of frames can run code that sets
    // _lasterror again.
    SQObjectPtr currerror = _lasterror;
    // With this option the handler hears of errors that a trap is about to catch too. It is called
    // while the failed frames are still on the call stack, so it can inspect them.
    if (_ss(this)->_notifyallexceptions && !_errorhandled) CallErrorHandler(currerror);
    SQInteger ntraps = (SQInteger)_etraps.size();
    // The trap must belong to a frame of this run. With rootci 3, a trap of frame 2 is left alone:
    // this run returns false, its caller throws again, and the run that owns frame 2 takes the
    // trap.
    if (ntraps > 0 && _etraps.back()._ci >= rootci && (SQInteger)_callsstack.size() > rootci) {
      SQExceptionTrap trap = _etraps.back();
      while ((SQInteger)_callsstack.size() - 1 > trap._ci) {
        // An error that leaves a generator's frame ends the generator; it could not be resumed,
        // since its registers are released with the frame.
        if (_callsstack.back()._generator) _callsstack.back()._generator->_state = SQGenerator::eDead;
        LeaveFrame();
      }
      // The trap is taken off before its code runs, so an error raised inside the catch block goes
      // to the next trap outward.
      _etraps.pop_back();
      _stackbase = trap._stackbase;
      REFRESH();
      ci->_etraps--;
      // REFRESH loaded the position where the frame had stopped. Both the cached and the stored
      // one are replaced by the start of the catch code.
      ci->_ip = ip = trap._ip;
      // The error value goes into the register that the catch block uses as its variable.
      STK(trap._extarget) = currerror;
      goto exception_restore;
    }
    // No trap took the error. The handler runs before the frames are unwound so that it can still
    // see where the error arose, and the flag keeps it from being called twice for one error.
    if (raiseerror && !_errorhandled) CallErrorHandler(currerror);
    while ((SQInteger)_callsstack.size() > rootci) {
      if (_callsstack.back()._generator) {
        SQGenerator* g = _callsstack.back()._generator;
        g->_state = SQGenerator::eDead;
        g->_stack.clear();
        g->_traps.clear();
        g->_vargs.clear();
      }
      LeaveFrame();
    }
    // The frames are gone, so the caller's base and top from entry are put back, or those from the
    // start of the suspended run after a wake-up.
    _stackbase = entrybase;
    _top = entrytop;
    // Put back last, because releasing the frames may have changed it and the caller reads the
    // reason for the failure from here.
    _lasterror = currerror;
    return false;
  }
}

#undef SQ_THREADED_DISPATCH
#undef OPCODE
#undef NEXT
#undef STK
#undef SAVE_IP
#undef INS
#undef TARGET
#undef JUMP_IF
#undef REFRESH
