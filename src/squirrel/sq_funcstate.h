// Code generation state of one function being compiled: registers (locals
// and temporaries share one stack), the target stack of the expression
// being built, literals, nested functions and the emitted instructions.
#pragma once

#include "squirrel/sq_func.h"
#include "squirrel/sq_lexer.h"
#include "squirrel/sq_object.h"

struct SQFuncState {
  struct Loop {
    std::vector<SQInteger> breaks;
    std::vector<SQInteger> continues;
    SQInteger traps;
    bool continuable;
  };

  SQFuncState(SQSharedState* ss, SQFuncState* parent, SQLexer& lex);

  SQInteger Emit(SQOpcode op, SQInteger a = 0, SQInteger b = 0, SQInteger c = 0, SQInteger arg = 0);
  SQInteger CurrentPos() const { return (SQInteger)_instructions.size() - 1; }
  // Points the jump at `pos` to `target` (an instruction index).
  void PatchJump(SQInteger pos, SQInteger target);
  SQInstruction& Last() { return _instructions.back(); }
  // True when the last instruction can be rewritten without breaking a jump.
  bool LastIsRewritable() const { return !_instructions.empty() && _lastjumptarget <= CurrentPos(); }
  void PopInstruction() {
    _instructions.pop_back();
    _lines.pop_back();
  }
  // A run of compiled code taken out to be placed later (loop conditions
  // and steps go after the body). Jumps inside it are relative, so it can
  // move as long as nothing outside jumps into it.
  struct Code {
    std::vector<SQInstruction> instructions;
    std::vector<SQInteger> lines;
  };
  Code CutCode(SQInteger from);
  void PasteCode(const Code& code);
  // Emits `return reg` for a return statement whose code starts at `from`.
  // Plain jumps in that code that lead straight to it return where they
  // are instead, and a value moved into `reg` just before returns from its
  // source (the two branches of `return c ? a : b` end in returns).
  void EmitReturn(SQInteger from, SQInteger reg);

  SQInteger GetConstant(const SQObjectPtr& cons);
  SQInteger PushTarget(SQInteger n = -1);
  SQInteger PopTarget();
  SQInteger TopTarget() const;
  bool IsLocal(SQInteger pos) const { return pos < (SQInteger)_vlocals.size() && type(_vlocals[(size_t)pos]._name) != OT_NULL; }
  SQInteger AllocStackPos();
  SQInteger PushLocalVariable(const SQObjectPtr& name);
  SQInteger GetLocalVariable(const SQObjectPtr& name) const;
  SQInteger GetOuterVariable(const SQObjectPtr& name) const;
  void AddOuterValue(const SQObjectPtr& name);
  void AddParameter(const SQObjectPtr& name);
  SQInteger GetStackSize() const { return (SQInteger)_vlocals.size(); }
  void SetStackSize(SQInteger n);
  SQFunctionProto* BuildProto();

  SQSharedState* _state;
  SQFuncState* _parent;
  SQLexer& _lex;
  std::vector<SQInstruction> _instructions;
  std::vector<SQInteger> _lines;
  std::vector<SQLocalVarInfo> _vlocals;
  std::vector<SQLocalVarInfo> _localvarinfos;
  std::vector<SQInteger> _targetstack;
  std::vector<SQObjectPtr> _literals;
  SQObjectPtr _literalmap;
  std::vector<SQObjectPtr> _functions;
  std::vector<SQOuterVar> _outervalues;
  std::vector<SQInteger> _defaultparams;
  std::vector<Loop> _loops;
  SQObjectPtr _name;
  SQObjectPtr _sourcename;
  SQInteger _stacksize = 0;
  SQInteger _nparameters = 0;
  SQInteger _traps = 0;
  SQInteger _lastjumptarget = 0;
  SQInteger _lastline = 0;  // last line marked for the debug hook
  bool _varparams = false;
  bool _bgenerator = false;
};
