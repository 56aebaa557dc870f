// Register allocation, literal pooling and instruction emission.
#include "squirrel/sq_funcstate.h"

#include "squirrel/sq_state.h"
#include "squirrel/sq_table.h"

namespace {
constexpr SQInteger kMaxRegisters = 250;
constexpr SQInteger kMaxLiterals = 0x7FFFFFFF;
}  // namespace

SQFuncState::SQFuncState(SQSharedState* ss, SQFuncState* parent, SQLexer& lex)
    : _state(ss), _parent(parent), _lex(lex), _literalmap(SQTable::Create(ss, 0)) {}

SQInteger SQFuncState::Emit(SQOpcode op, SQInteger a, SQInteger b, SQInteger c, SQInteger arg) {
  SQInstruction i;
  i.op = op;
  i.a = (uint8_t)a;
  i.b = (uint8_t)b;
  i.c = (uint8_t)c;
  i.arg = (int32_t)arg;
  _instructions.push_back(i);
  _lines.push_back(_lex._lasttokenline);
  return CurrentPos();
}

void SQFuncState::PatchJump(SQInteger pos, SQInteger target) {
  _instructions[(size_t)pos].arg = (int32_t)(target - (pos + 1));
  if (target > _lastjumptarget) _lastjumptarget = target;
}

SQFuncState::Code SQFuncState::CutCode(SQInteger from) {
  Code code{{_instructions.begin() + from, _instructions.end()}, {_lines.begin() + from, _lines.end()}};
  _instructions.resize((size_t)from);
  _lines.resize((size_t)from);
  return code;
}

void SQFuncState::PasteCode(const Code& code) {
  _instructions.insert(_instructions.end(), code.instructions.begin(), code.instructions.end());
  _lines.insert(_lines.end(), code.lines.begin(), code.lines.end());
  // Jump targets inside the pasted code are not tracked: keep its last
  // instruction from being rewritten.
  if (CurrentPos() + 1 > _lastjumptarget) _lastjumptarget = CurrentPos() + 1;
}

void SQFuncState::EmitReturn(SQInteger from, SQInteger reg) {
  SQInteger line = _lex._lasttokenline;
  SQInteger retpos = CurrentPos() + 1;
  // Returns `reg` at `pos`; when `reg` was just moved there, returns the
  // source of the move one instruction earlier instead. Either way the
  // same value leaves, whichever way control arrives.
  auto returnat = [&](SQInteger pos) {
    _instructions[(size_t)pos] = SQInstruction{0, OP_RETURN, (uint8_t)reg, 0, 0};
    _lines[(size_t)pos] = line;
    // The instruction before `pos` belongs to this statement only after `from`;
    // at the function's first instruction there is none.
    if (pos <= from) return;
    SQInstruction& prev = _instructions[(size_t)pos - 1];
    if (prev.op == OP_MOVE && prev.a == reg) {
      prev = SQInstruction{0, OP_RETURN, prev.b, 0, 0};
      _lines[(size_t)pos - 1] = line;
    }
  };
  for (SQInteger pos = from; pos < retpos; pos++) {
    const SQInstruction& i = _instructions[(size_t)pos];
    if (i.op == OP_JMP && pos + 1 + i.arg == retpos) returnat(pos);
  }
  Emit(OP_RETURN);
  returnat(retpos);
}

SQInteger SQFuncState::GetConstant(const SQObjectPtr& cons) {
  SQObjectPtr val;
  if (_table(_literalmap)->Get(cons, val)) return _integer(val);
  SQInteger n = (SQInteger)_literals.size();
  if (n >= kMaxLiterals) _lex.Error("internal compiler error: too many literals");
  _table(_literalmap)->NewSlot(cons, SQObjectPtr(n));
  _literals.push_back(cons);
  return n;
}

SQInteger SQFuncState::AllocStackPos() {
  SQInteger npos = (SQInteger)_vlocals.size();
  if (npos >= kMaxRegisters) _lex.Error("internal compiler error: too many locals");
  _vlocals.push_back(SQLocalVarInfo{SQObjectPtr(), npos, 0, 0});
  if ((SQInteger)_vlocals.size() > _stacksize) _stacksize = (SQInteger)_vlocals.size();
  return npos;
}

SQInteger SQFuncState::PushTarget(SQInteger n) {
  if (n != -1) {
    _targetstack.push_back(n);
    return n;
  }
  n = AllocStackPos();
  _targetstack.push_back(n);
  return n;
}

SQInteger SQFuncState::PopTarget() {
  SQInteger npos = _targetstack.back();
  if (npos < (SQInteger)_vlocals.size() && type(_vlocals[(size_t)npos]._name) == OT_NULL &&
      npos == (SQInteger)_vlocals.size() - 1) {
    _vlocals.pop_back();
  }
  _targetstack.pop_back();
  return npos;
}

SQInteger SQFuncState::TopTarget() const { return _targetstack.back(); }

SQInteger SQFuncState::PushLocalVariable(const SQObjectPtr& name) {
  SQInteger pos = (SQInteger)_vlocals.size();
  if (pos >= kMaxRegisters) _lex.Error("internal compiler error: too many locals");
  _vlocals.push_back(SQLocalVarInfo{name, pos, (SQInteger)_instructions.size(), 0});
  if ((SQInteger)_vlocals.size() > _stacksize) _stacksize = (SQInteger)_vlocals.size();
  return pos;
}

SQInteger SQFuncState::GetLocalVariable(const SQObjectPtr& name) const {
  for (SQInteger n = (SQInteger)_vlocals.size() - 1; n >= 0; n--) {
    if (sq_rawequal(_vlocals[(size_t)n]._name, name)) return n;
  }
  return -1;
}

SQInteger SQFuncState::GetOuterVariable(const SQObjectPtr& name) const {
  for (size_t n = 0; n < _outervalues.size(); n++) {
    if (sq_rawequal(_outervalues[n]._name, name)) return (SQInteger)n;
  }
  return -1;
}

void SQFuncState::AddOuterValue(const SQObjectPtr& name) {
  SQInteger pos = _parent ? _parent->GetLocalVariable(name) : -1;
  if (pos != -1) {
    _outervalues.push_back({otLOCAL, SQObjectPtr(pos), name});
    return;
  }
  pos = _parent ? _parent->GetOuterVariable(name) : -1;
  if (pos != -1) {
    _outervalues.push_back({otOUTER, SQObjectPtr(pos), name});
    return;
  }
  _outervalues.push_back({otSYMBOL, name, name});
}

void SQFuncState::AddParameter(const SQObjectPtr& name) {
  PushLocalVariable(name);
  _nparameters++;
}

void SQFuncState::SetStackSize(SQInteger n) {
  while ((SQInteger)_vlocals.size() > n) {
    SQLocalVarInfo lvi = _vlocals.back();
    _vlocals.pop_back();
    if (type(lvi._name) != OT_NULL) {
      lvi._end_op = (SQInteger)_instructions.size();
      _localvarinfos.push_back(lvi);
    }
  }
}

SQFunctionProto* SQFuncState::BuildProto() {
  SQFunctionProto* f = new SQFunctionProto;
  f->_name = _name;
  f->_sourcename = _sourcename;
  f->_instructions = _instructions;
  f->_lines = _lines;
  f->_literals = _literals;
  f->_membercaches.resize(_literals.size());
  f->_functions = _functions;
  f->_outervalues = _outervalues;
  f->_localvarinfos = _localvarinfos;
  for (auto& l : _vlocals) {
    if (type(l._name) != OT_NULL) f->_localvarinfos.push_back(l);
  }
  f->_defaultparams = _defaultparams;
  f->_nparameters = _nparameters;
  f->_stacksize = _stacksize + 1;
  f->_bgenerator = _bgenerator;
  f->_varparams = _varparams;
  return f;
}
