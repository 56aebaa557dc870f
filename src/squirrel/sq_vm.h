// The virtual machine: one value stack (also the C API stack), a call
// stack of frames, exception traps and the interpreter loop. A thread
// (coroutine) is a VM of its own sharing the creator's shared state.
#pragma once

#include <memory>

#include "squirrel/sq_array.h"
#include "squirrel/sq_class.h"
#include "squirrel/sq_func.h"
#include "squirrel/sq_object.h"
#include "squirrel/sq_state.h"
#include "squirrel/sq_table.h"

// The frame push and pop sit on the interpreter's hottest path, inside a
// function too large for the compiler to inline into by its own measure.
#if defined(__GNUC__)
#define SQ_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define SQ_ALWAYS_INLINE inline
#endif

// Limits that turn runaway scripts into script errors instead of crashes.
constexpr SQInteger kMaxNativeCalls = 200;
constexpr SQInteger kStackCapacity = 1 << 20;
constexpr SQInteger kNativeStackHeadroom = 256;
// Strings a 32-bit build could never have allocated; asking for more is an
// "out of memory" script error rather than a host-killing allocation.
constexpr SQInteger kMaxStringLength = 1 << 26;
// Joining strings costs one counted instruction of the call budget for every
// this many bytes of the result (sq_setinstructionlimit).
constexpr SQInteger kStringBytesPerOp = 64;

// Thrown inside the engine when a script error is raised; the error value
// is in SQVM::_lasterror. It never crosses the C API.
struct SQException {};

struct SQExceptionTrap {
  SQInteger _ci;         // frame the trap belongs to
  SQInteger _stackbase;  // that frame's base
  const SQInstruction* _ip;
  SQInteger _extarget;
};

struct SQCallInfo {
  const SQInstruction* _ip = nullptr;
  const SQObjectPtr* _literals = nullptr;  // of a script frame's function
  SQMemberCache* _membercaches = nullptr;    // and their member caches
  // The function running in the frame, not counted as a reference: what
  // called it holds it (the caller's register or the C++ caller's value) for
  // as long as the frame lives. A tail call, which drops the register,
  // holds its function in _keep instead.
  SQObject _closure{OT_NULL, {}};
  SQObjectPtr _keep;
  SQGenerator* _generator = nullptr;
  SQInteger _prevstkbase = 0;
  SQInteger _prevtop = 0;
  SQInteger _target = -1;
  SQInteger _etraps = 0;
  SQInteger _vargsbase = 0;
  SQInteger _nvargs = 0;
  bool _root = false;

  // Nothing to undo on leaving but the registers: no generator, traps,
  // varargs or kept function, and not the frame a run of the interpreter
  // began with. One test instead of one per field.
  bool Plain() const {
    return ((uintptr_t)_generator | (uint32_t)(_etraps | _nvargs) | (uint32_t)_root |
            (uint32_t)(type(_keep) ^ OT_NULL)) == 0;
  }
};

// The call stack. Frames live in fixed chunks that are kept once made, so
// a frame keeps its address while others are pushed and deep call/return
// sequences never allocate.
class SQCallStack {
 public:
  SQCallInfo& back() { return *_back; }
  SQCallInfo& operator[](size_t n) { return _chunks[n / kChunk][n % kChunk]; }
  const SQCallInfo& operator[](size_t n) const { return _chunks[n / kChunk][n % kChunk]; }
  size_t size() const { return (size_t)_size; }
  bool empty() const { return _size == 0; }
  // The new frame as the last frame in its place left it. Leaving a frame
  // resets what only some frames use (kept function, generator, traps,
  // varargs, root mark), so those are already clear; the caller sets every
  // other field.
  SQ_ALWAYS_INLINE SQCallInfo& push() {
    if ((size_t)_size % kChunk == 0) {
      size_t chunk = (size_t)_size / kChunk;
      if (chunk == _chunks.size()) _chunks.emplace_back(new SQCallInfo[kChunk]);
      _back = _chunks[chunk].get();
    } else {
      _back++;
    }
    _size++;
    return *_back;
  }
  // The new frame with every field reset.
  SQ_ALWAYS_INLINE SQCallInfo& emplace_back() {
    SQCallInfo& ci = push();
    ci._ip = nullptr;
    ci._prevstkbase = 0;
    ci._prevtop = 0;
    ci._target = -1;
    ci._vargsbase = 0;
    return ci;
  }
  // Returns the frame below, now the last one (null when none is left).
  SQCallInfo* pop_back() {
    SQCallInfo& ci = *_back;
    if (type(ci._keep) != OT_NULL) ci._keep.Null();
    ci._generator = nullptr;
    ci._etraps = 0;
    ci._nvargs = 0;
    ci._root = false;
    return pop_plain();
  }
  // pop_back for a plain frame (SQCallInfo::Plain()), which has nothing to
  // reset.
  SQCallInfo* pop_plain() {
    _size--;
    if ((size_t)_size % kChunk != 0) _back--;
    else _back = _size ? &_chunks[(size_t)(_size - 1) / kChunk][kChunk - 1] : nullptr;
    return _back;
  }
  void clear() {
    while (_size) pop_back();
  }

 private:
  static constexpr size_t kChunk = 64;
  std::vector<std::unique_ptr<SQCallInfo[]>> _chunks;
  SQCallInfo* _back = nullptr;
  SQInteger _size = 0;
};

struct SQVM : public SQCollectable {
  enum ExecutionType { ET_CALL, ET_RESUME_GENERATOR, ET_RESUME_VM, ET_RESUME_THROW_VM };

  explicit SQVM(SQSharedState* ss);
  ~SQVM() override;
  bool Init(SQVM* friendvm);
  void Release() override;
  void Mark(std::vector<SQCollectable*>& gray) override;
  void Finalize() override;

  // Calls any callable value. Arguments (`this` first) are at
  // [stackbase, stackbase + nargs). Returns false with _lasterror set.
  bool Call(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres, bool raiseerror);
  // As Call but raises the error into the running script on failure.
  void CallOrThrow(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres);
  bool Execute(const SQObjectPtr& closure, SQInteger nargs, SQInteger stackbase, SQObjectPtr& outres,
               bool raiseerror, ExecutionType et = ET_CALL);
  // Runs a generator to its next yield; false with _lasterror on failure.
  bool ResumeGenerator(SQGenerator* gen, SQObjectPtr& dest, bool raiseerror);
  // Resumes a suspended VM: `suspend()` returns `value`, or with
  // `throwerror` raises _lasterror at that point instead.
  bool WakeUp(const SQObjectPtr& value, SQObjectPtr& outres, bool raiseerror, bool throwerror);

  [[noreturn]] void Raise_Error(const SQChar* fmt, ...);
  [[noreturn]] void Raise_Error(const SQObjectPtr& desc);
  [[noreturn]] void Raise_IdxError(const SQObject& o);
  [[noreturn]] void Raise_CompareError(const SQObject& o1, const SQObject& o2);
  [[noreturn]] void Raise_ParamTypeError(SQInteger nparam, SQInteger typemask, SQInteger type);

  // Object protocol (sq_vmops.cpp).
  bool Get(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, bool raw, bool fetchroot);
  bool FallBackGet(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, bool raw);
  bool Set(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool fetchroot);
  // `self[key] op= val`: get, operate, set; res receives the new value.
  void CompoundArith(SQInteger op, const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val,
                     bool fetchroot, SQObjectPtr& res);
  void NewSlot(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool bstatic);
  void DeleteSlot(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& res);
  void Clone(const SQObjectPtr& self, SQObjectPtr& target);
  void ArithOp(SQInteger op, SQObjectPtr& trg, const SQObjectPtr& o1, const SQObjectPtr& o2);
  void BitwiseOp(SQInteger op, SQObjectPtr& trg, const SQObjectPtr& o1, const SQObjectPtr& o2);
  void NegOp(SQObjectPtr& trg, const SQObjectPtr& o);
  SQInteger ObjCmp(const SQObjectPtr& o1, const SQObjectPtr& o2);
  bool CmpOp(SQInteger op, const SQObjectPtr& o1, const SQObjectPtr& o2);
  bool IsEqual(const SQObjectPtr& o1, const SQObjectPtr& o2) const;
  void ToString(const SQObjectPtr& o, SQObjectPtr& res);
  SQString* PrintObjVal(const SQObject& o);
  void TypeOf(const SQObjectPtr& obj, SQObjectPtr& dest);
  bool Exists(const SQObjectPtr& key, const SQObjectPtr& obj);
  void StringCat(const SQObjectPtr& str, const SQObjectPtr& obj, SQObjectPtr& dest);
  // The text string conversion gives `o`, as `len` characters at `text`:
  // numbers are written into `buf`, values with no text of their own are
  // converted into `keep`.
  SQInteger TextOf(const SQObjectPtr& o, SQChar (&buf)[64], SQObjectPtr& keep, const SQChar*& text);
  bool CallMetaMethod(const SQObjectPtr& mm, const SQObjectPtr& self, SQInteger nargs, const SQObjectPtr* args,
                      SQObjectPtr& outres);
  bool GetMetaMethod(const SQObjectPtr& o, SQMetaMethod mm, SQObjectPtr& res);
  // One step of foreach: returns false when the iteration is over.
  bool ForEachNext(const SQObjectPtr& o, SQObjectPtr& key, SQObjectPtr& val, SQObjectPtr& itr);
  SQInstance* CreateClassInstance(SQClass* theclass);

  // Stack.
  void Push(const SQObjectPtr& o) {
    if (_top >= _initialized) GrowStack(_top + 1);
    _stack[_top++] = o;
  }
  void Push(SQObjectPtr&& o) {
    if (_top >= _initialized) GrowStack(_top + 1);
    _stack[_top++] = std::move(o);
  }
  void Pop() { _stack[--_top].Null(); }
  void Pop(SQInteger n) {
    for (SQInteger i = 0; i < n; i++) _stack[--_top].Null();
  }
  SQObjectPtr& Top() { return _stack[_top - 1]; }
  SQObjectPtr& GetUp(SQInteger n) { return _stack[_top + n]; }
  SQObjectPtr& GetAt(SQInteger n) { return _stack[n]; }
  // Makes sure slots below `newtop` exist; raises "stack overflow" past the limit.
  void GrowStack(SQInteger newtop);
  SQInteger CallDepth() const { return (SQInteger)_callsstack.size(); }

  SQObjectPtr* _stack = nullptr;
  SQInteger _stackcapacity = 0;
  SQInteger _initialized = 0;
  SQInteger _top = 0;
  SQInteger _stackbase = 0;
  SQCallStack _callsstack;
  std::vector<SQExceptionTrap> _etraps;
  std::vector<SQObjectPtr> _vargsstack;
  SQObjectPtr _roottable;
  SQObjectPtr _lasterror;
  SQObjectPtr _errorhandler;
  SQObjectPtr _debughook;
  SQUserPointer _foreignptr = nullptr;
  SQInteger _nnativecalls = 0;
  SQInteger _suspended_target = -1;
  SQInteger _suspended_rootci = 0;
  SQInteger _opsbudget = 0;
  SQInteger _opsleft = 0;
  bool _suspended = false;
  bool _errorhandled = false;
  bool _inhook = false;

 private:
  void StartCall(SQClosure* closure, SQInteger target, SQInteger nargs, SQInteger stackbase, SQObjectPtr* genout);
  // Pushes the frame of a script call whose arguments are in place at
  // `stackbase` (its varargs already moved to the varargs stack); the
  // result will go to register `target` of the caller.
  // Returns the new frame, which is the current one.
  SQ_ALWAYS_INLINE SQCallInfo* EnterFrame(SQClosure* closure, SQInteger target, SQInteger stackbase,
                                          SQInteger vargsbase = 0, SQInteger nvargs = 0) {
    SQInteger newtop = stackbase + closure->_stacksize;
    if (newtop + kNativeStackHeadroom > _initialized) GrowStack(newtop);
    SQCallInfo& ci = _callsstack.push();
    ci._ip = closure->_code;
    ci._literals = closure->_literals;
    ci._membercaches = closure->_membercaches;
    ci._closure._type = OT_CLOSURE;
    ci._closure._unVal.pClosure = closure;
    ci._prevstkbase = _stackbase;
    ci._prevtop = _top;
    ci._target = target;
    if (nvargs) {
      ci._vargsbase = vargsbase;
      ci._nvargs = nvargs;
    }
    _stackbase = stackbase;
    _top = newtop;
    if (type(_debughook) != OT_NULL && !_inhook) CallDebugHook('c', 0);
    return &ci;
  }
  // Pops the current frame: its traps, its varargs and its registers. The
  // registers let go of the objects they hold; numbers and nulls are left
  // in place, as no code reads a register before writing it.
  // Both return the frame below, which becomes the current one.
  SQ_ALWAYS_INLINE SQCallInfo* LeaveFrame() {
    SQCallInfo& ci = _callsstack.back();
    if (ci._etraps) _etraps.resize(_etraps.size() - (size_t)ci._etraps);
    if (ci._nvargs) _vargsstack.resize((size_t)ci._vargsbase);
    return DropFrame();
  }
  // Pops the current frame and its registers only: all a native's frame,
  // which never has traps or varargs, needs.
  SQ_ALWAYS_INLINE SQCallInfo* DropFrame() {
    ReleaseRegisters();
    SQCallInfo& ci = _callsstack.back();
    _stackbase = ci._prevstkbase;
    _top = ci._prevtop;
    return _callsstack.pop_back();
  }
  // The current frame's registers let go of the objects they hold.
  SQ_ALWAYS_INLINE void ReleaseRegisters() {
    // Registers are tested two at a time: most hold numbers or nulls.
    SQObjectPtr *o = _stack + _stackbase, *end = _stack + _top;
    for (; o + 1 < end; o += 2) {
      if (ISREFCOUNTED((type(o[0]) | type(o[1])))) {
        if (ISREFCOUNTED(type(o[0]))) o[0].Null();
        if (ISREFCOUNTED(type(o[1]))) o[1].Null();
      }
    }
    if (o < end && ISREFCOUNTED(type(*o))) o->Null();
  }
  // Runs a native on the arguments at `stackbase` and pops its frame,
  // writing its result to `retval` first, so `retval` must not be a slot of
  // that frame. When the native suspends, `retval` is left as it was and
  // its frame stays up for LeaveSuspendedNative; returns true then.
  SQ_ALWAYS_INLINE bool CallNative(SQNativeClosure* nclosure, SQInteger nargs, SQInteger stackbase,
                                   SQObjectPtr& retval);
  // Pops the frame of a native that suspended, taking the value it yields.
  void LeaveSuspendedNative(SQObjectPtr& yielded);
  // A native's parameter type masks against the arguments at `base`.
  void CheckParamTypes(const std::vector<SQInteger>& masks, SQInteger nargs, SQInteger base);
  void CallErrorHandler(const SQObjectPtr& error);
  // The callee and `this` of the PREPCALL(K) instruction being run, for
  // keys that are not an own slot of a table or a member of an instance.
  [[gnu::noinline]] void PrepareCall(const SQObjectPtr& key, SQObjectPtr* stk);
  // local += k, as `+` does it.
  void IncLocal(SQObjectPtr& o, SQInteger k);
  // The step and test of a counting loop whose counter or limit is not an
  // integer: true when the test holds.
  [[gnu::noinline]] bool ForStep(SQObjectPtr& counter, const SQObjectPtr& limit, SQInteger stepandcmp);
  // Reports 'c'all, 'r'eturn or 'l'ine of the current frame to the debug hook.
  void CallDebugHook(SQInteger event, SQInteger line);
};

const SQChar* sq_idtype2name(SQInteger type);

// Stack slot by API index: 1 is the frame base, negative counts from the top.
inline SQObjectPtr& sq_stackget(HSQUIRRELVM v, SQInteger idx) {
  return idx >= 0 ? v->GetAt(v->_stackbase + idx - 1) : v->GetUp(idx);
}

// The stack slot at idx when it holds a `t`; otherwise null, with `error`
// as the VM's last error.
inline SQObjectPtr* sq_stackgettyped(HSQUIRRELVM v, SQInteger idx, SQObjectType t, const SQChar* error) {
  SQObjectPtr& o = sq_stackget(v, idx);
  if (type(o) == t) return &o;
  sq_throwerror(v, error);
  return nullptr;
}
