// Single-pass compiler, expression half: operators by precedence,
// postfix forms, literals, function and class bodies. Each expression leaves
// its value in the register on top of the function's target stack.
#include <cstdint>
#include <cstring>

#include "squirrel/sq_parser.h"

// Turns expression source straight into register bytecode by recursive descent, with no syntax
// tree in between. Expression handles assignment and the conditional operator, and each binary
// level calls the next tighter one down to PrefixedExpr and Factor. They share the current token,
// the target stack of _fs, and _es, which records whether the last operand was a plain value, an
// object slot, a local or an outer. A slot about to be assigned or called is left as two targets,
// container and key, so its consumer must pop them in reverse order. CommaExpr drops every value
// but the last.
void SQCompiler::CommaExpr() {
  for (Expression(); _token == ','; _fs->PopTarget(), Lex(), CommaExpr()) {
  }
}

void SQCompiler::Expression() {
  Nest nest(this);
  // The caller's state is saved here and restored at the end, so a nested expression, such as an
  // index or an argument, cannot change what the outer one knows about its own operand.
  ExpState es = _es;
  _es.etype = EXPR;
  _es.donot_get = false;
  _es.literalkey = -1;
  LogicalOrExp();
  switch (_token) {
    case '=':
    case TK_NEWSLOT:
    case TK_MINUSEQ:
    case TK_PLUSEQ:
    case TK_MULEQ:
    case TK_DIVEQ:
    case TK_MODEQ: {
      SQInteger op = _token;
      ExpKind ds = _es.etype;
      SQInteger literalkey = _es.literalkey;
      if (ds == EXPR) Error("can't assign expression");
      Lex();
      // The recursion makes assignment group to the right, so a = b = c stores c in b first and
      // then the result in a.
      Expression();
      switch (op) {
        case TK_NEWSLOT:
          if (ds == OBJECT) EmitDerefOp(OP_NEWSLOT);
          else Error("can't 'create' a local slot");
          break;
        case '=':
          switch (ds) {
            case LOCAL: {
              SQInteger src = _fs->PopTarget();
              // The local's register stays on the target stack, so the assignment itself has a
              // value.
              MoveResult(_fs->TopTarget(), src);
              break;
            }
            case OBJECT: EmitDerefOp(OP_SET, literalkey); break;
            default: Error("free variables cannot be modified");
          }
          break;
        default: EmitCompoundArith(op, ds, literalkey);
      }
      break;
    }
    case '?': {
      Lex();
      // The condition's register is released before trg is pushed. Both arms then deliver their
      // value into trg, so the code that follows finds it in one place whichever arm ran.
      SQInteger jzpos = EmitCondJump(_fs->PopTarget(), false);
      SQInteger trg = _fs->PushTarget();
      Expression();
      MoveResult(trg, _fs->PopTarget());
      SQInteger jmppos = _fs->Emit(OP_JMP);
      // CurrentPos is the index of the instruction just emitted, so adding 1 names the next one.
      // With the OP_JMP at 9, a false condition lands at 10, the start of the second arm.
      _fs->PatchJump(jzpos, _fs->CurrentPos() + 1);
      Expect(':');
      Expression();
      MoveResult(trg, _fs->PopTarget());
      _fs->PatchJump(jmppos, _fs->CurrentPos() + 1);
      break;
    }
    default: break;
  }
  _es = es;
}

// Lists the opcodes whose field a is purely a destination, so that MoveResult may redirect it.
// Leaving one out costs an extra OP_MOVE, but adding one such as OP_APPENDARRAY, where a names an
// existing array, would make the code act on the wrong register.
bool SQCompiler::WritesTo(const SQInstruction& i, SQInteger reg) {
  if (i.a != reg) return false;
  switch (i.op) {
    case OP_LOAD:
    case OP_LOADINT:
    case OP_LOADFLOAT:
    case OP_LOADBOOL:
    case OP_GETK:
    case OP_GET:
    case OP_ADD:
    case OP_SUB:
    case OP_ADDI:
    case OP_SUBI:
    case OP_MUL:
    case OP_DIV:
    case OP_MOD:
    case OP_BITW:
    case OP_EQ:
    case OP_NE:
    case OP_CMP:
    case OP_NOT:
    case OP_NEG:
    case OP_BWNOT:
    case OP_GETOUTER:
    case OP_NEWTABLE:
    case OP_CLOSURE:
    case OP_TYPEOF: return true;
    default: return false;
  }
}

// Avoids a copy where it can: if the last instruction computed a temporary, its destination is
// changed instead. An OP_ADD into register 5 that is then moved to local 2 becomes an OP_ADD into
// 2. A src that is itself a local is excluded, because that variable must still receive its value.
void SQCompiler::MoveResult(SQInteger trg, SQInteger src) {
  if (trg == src) return;
  if (_fs->LastIsRewritable() && !_fs->IsLocal(src) && WritesTo(_fs->Last(), src)) _fs->Last().a = (uint8_t)trg;
  else _fs->Emit(OP_MOVE, trg, src);
}

void SQCompiler::EmitDerefOp(SQOpcode op, SQInteger literalkey) {
  SQInteger val = _fs->PopTarget();
  SQInteger key = _fs->PopTarget();
  SQInteger src = _fs->PopTarget();
  // With a literal key, PushKey reserved a register but emitted no load for it, so key must not be
  // read and the constant's index travels in the instruction instead.
  if (literalkey != -1) _fs->Emit(OP_SETK, _fs->PushTarget(), src, val, literalkey);
  else _fs->Emit(op, _fs->PushTarget(), src, key, val);
}

void SQCompiler::EmitGet() {
  SQInteger key = _fs->PopTarget();
  SQInteger src = _fs->PopTarget();
  // The result is pushed only after both operands are popped, so it can reuse a temporary they
  // held. The last operand is 1 when the container is register 0, where `this` lives.
  _fs->Emit(OP_GET, _fs->PushTarget(), src, key, src == 0 ? 1 : 0);
}

// Maps a compound token to its plain operator, so += and + both give '+'. Whatever is not listed
// becomes '%', so callers must pass arithmetic tokens only.
SQInteger SQCompiler::ArithOpFor(SQInteger tok) {
  switch (tok) {
    case TK_MINUSEQ:
    case '-': return '-';
    case TK_PLUSEQ:
    case '+': return '+';
    case TK_MULEQ:
    case '*': return '*';
    case TK_DIVEQ:
    case '/': return '/';
    default: return '%';
  }
}

SQOpcode SQCompiler::ArithOpcode(SQInteger op) {
  switch (op) {
    case '+': return OP_ADD;
    case '-': return OP_SUB;
    case '*': return OP_MUL;
    case '/': return OP_DIV;
    default: return OP_MOD;
  }
}

void SQCompiler::EmitCompoundArith(SQInteger tok, ExpKind ds, SQInteger literalkey) {
  SQInteger op = ArithOpFor(tok);
  if (ds == OBJECT) {
    SQInteger val = _fs->PopTarget();
    SQInteger key = _fs->PopTarget();
    SQInteger src = _fs->PopTarget();
    // The operator sits above the low 24 bits, which hold the constant's index, so PushKey must
    // not let a larger index through. In the form below it sits above the low 16 bits: '+' is 43,
    // so with the value in register 4 the operand is 2818052.
    if (literalkey != -1) _fs->Emit(OP_COMPARITHK, _fs->PushTarget(), src, val, (op << 24) | literalkey);
    else _fs->Emit(OP_COMPARITH, _fs->PushTarget(), src, key, (op << 16) | val);
    return;
  }
  // Locals change in place; a free variable or constant changes only the
  // temporary it was loaded into.
  SQInteger val = _fs->PopTarget();
  SQInteger src = _fs->PopTarget();
  // The left operand's register is pushed again because it is both the destination and the value
  // of the whole expression.
  _fs->PushTarget(src);
  EmitArith(ArithOpcode(op), src, src, val);
}

void SQCompiler::LogicalOrExp() {
  LogicalAndExp();
  while (_token == TK_OR) ShortCircuit(OP_OR, &SQCompiler::LogicalOrExp);
}

// Compiles && and || so that the right side runs only when the left does not settle the result.
// Both outcomes end in trg, and the jump skips to just past the right side's code.
void SQCompiler::ShortCircuit(SQOpcode op, void (SQCompiler::*rhs)()) {
  SQInteger first = _fs->PopTarget();
  SQInteger trg = _fs->PushTarget();
  SQInteger jpos = _fs->Emit(op, trg, first);
  // The registers differ when the left operand is a local, since popping a local does not free its
  // register for reuse.
  if (trg != first) _fs->Emit(OP_MOVE, trg, first);
  Lex();
  (this->*rhs)();
  MoveResult(trg, _fs->PopTarget());
  _fs->PatchJump(jpos, _fs->CurrentPos() + 1);
  // The result is a plain value, so an assignment to it, as in a && b = 1, is refused by
  // Expression.
  _es.etype = EXPR;
}

// `in` and `instanceof` are handled in this loop, while the right side of && comes back to this
// method. So a && b in c groups as a && (b in c), and a in b && c as (a in b) && c.
void SQCompiler::LogicalAndExp() {
  BitwiseOrExp();
  for (;;) {
    switch (_token) {
      case TK_AND: ShortCircuit(OP_AND, &SQCompiler::LogicalAndExp); break;
      case TK_IN: BinExp(OP_EXISTS, &SQCompiler::BitwiseOrExp); break;
      case TK_INSTANCEOF: BinExp(OP_INSTANCEOF, &SQCompiler::BitwiseOrExp); break;
      default: return;
    }
  }
}

// Compiles the right operand with f and combines it with the left one already on the target stack.
// The callers loop over this method, which groups to the left: 10 - 4 - 3 is (10 - 4) - 3, which
// is 3.
void SQCompiler::BinExp(SQOpcode op, void (SQCompiler::*f)(), SQInteger arg) {
  Lex();
  (this->*f)();
  // The right operand was pushed last, so it comes off first; op2 is the left side.
  SQInteger op1 = _fs->PopTarget();
  SQInteger op2 = _fs->PopTarget();
  EmitArith(op, _fs->PushTarget(), op2, op1, arg);
  _es.etype = EXPR;
}

void SQCompiler::EmitArith(SQOpcode op, SQInteger target, SQInteger left, SQInteger right, SQInteger arg) {
  SQInteger imm;
  // For x + 5 the load of 5 gives way to an add that carries the number itself. Only the right
  // operand is tried, and the limits match the 32-bit instruction operand.
  if ((op == OP_ADD || op == OP_SUB) && PopLoadedInt(right, INT32_MIN, INT32_MAX, imm)) {
    _fs->Emit(op == OP_ADD ? OP_ADDI : OP_SUBI, target, left, 0, imm);
    return;
  }
  _fs->Emit(op, target, left, right, arg);
}

void SQCompiler::BitwiseOrExp() {
  BitwiseXorExp();
  while (_token == '|') BinExp(OP_BITW, &SQCompiler::BitwiseXorExp, BW_OR);
}

void SQCompiler::BitwiseXorExp() {
  BitwiseAndExp();
  while (_token == '^') BinExp(OP_BITW, &SQCompiler::BitwiseAndExp, BW_XOR);
}

void SQCompiler::BitwiseAndExp() {
  CompExp();
  while (_token == '&') BinExp(OP_BITW, &SQCompiler::CompExp, BW_AND);
}

// Equality and ordering share one level, so a == b < c groups as (a == b) < c. The ordering
// operators use a single opcode and differ in the mode passed as its argument.
void SQCompiler::CompExp() {
  ShiftExp();
  for (;;) {
    switch (_token) {
      case TK_EQ: BinExp(OP_EQ, &SQCompiler::ShiftExp); break;
      case TK_NE: BinExp(OP_NE, &SQCompiler::ShiftExp); break;
      case '>': BinExp(OP_CMP, &SQCompiler::ShiftExp, CMP_G); break;
      case '<': BinExp(OP_CMP, &SQCompiler::ShiftExp, CMP_L); break;
      case TK_GE: BinExp(OP_CMP, &SQCompiler::ShiftExp, CMP_GE); break;
      case TK_LE: BinExp(OP_CMP, &SQCompiler::ShiftExp, CMP_LE); break;
      default: return;
    }
  }
}

// Shifts bind looser than addition, so 1 << 2 + 1 is 1 << 3, which is 8.
void SQCompiler::ShiftExp() {
  PlusExp();
  for (;;) {
    switch (_token) {
      case TK_USHIFTR: BinExp(OP_BITW, &SQCompiler::PlusExp, BW_USHIFTR); break;
      case TK_SHIFTL: BinExp(OP_BITW, &SQCompiler::PlusExp, BW_SHIFTL); break;
      case TK_SHIFTR: BinExp(OP_BITW, &SQCompiler::PlusExp, BW_SHIFTR); break;
      default: return;
    }
  }
}

void SQCompiler::PlusExp() {
  MultExp();
  for (;;) {
    switch (_token) {
      case '+': BinExp(OP_ADD, &SQCompiler::MultExp); break;
      case '-': BinExp(OP_SUB, &SQCompiler::MultExp); break;
      default: return;
    }
  }
}

void SQCompiler::MultExp() {
  PrefixedExpr();
  for (;;) {
    switch (_token) {
      case '*': BinExp(OP_MUL, &SQCompiler::PrefixedExpr); break;
      case '/': BinExp(OP_DIV, &SQCompiler::PrefixedExpr); break;
      case '%': BinExp(OP_MOD, &SQCompiler::PrefixedExpr); break;
      default: return;
    }
  }
}

// Runs when the token after the name is already current, and uses that token to choose how the key
// travels. A register is pushed either way, so consumers can always pop a container and a key.
void SQCompiler::PushKey(const SQObjectPtr& id) {
  SQInteger literal = _fs->GetConstant(id);
  SQInteger reg = _fs->PushTarget();
  bool assigned = _token == '=' || _token == TK_PLUSEQ || _token == TK_MINUSEQ || _token == TK_MULEQ ||
                  _token == TK_DIVEQ || _token == TK_MODEQ;
  // Only an assignment can take the key as a constant index. Under donot_get the key goes to
  // OP_INC or OP_DELETE, which read it from a register.
  if (assigned && !_es.donot_get && literal <= kMaxPackedLiteral) {
    _es.literalkey = literal;
    return;
  }
  _es.literalkey = -1;
  _fs->Emit(OP_LOAD, reg, 0, 0, literal);
}

// Decides from the token after a member whether to read it now or leave container and key for the
// next operation. In a.b.c = 1, b is followed by '.', so it is read, while c is followed by '=',
// so it stays a pair.
bool SQCompiler::NeedGet() const {
  switch (_token) {
    case '=':
    case '(':
    case TK_NEWSLOT:
    case TK_PLUSPLUS:
    case TK_MINUSMINUS:
    case TK_PLUSEQ:
    case TK_MINUSEQ:
    case TK_MULEQ:
    case TK_DIVEQ:
    case TK_MODEQ: return false;
    default: break;
  }
  // Under donot_get, as in `delete a.b.c`, the inner members are still read because '.' or '['
  // follows them; only the last one stays a pair.
  return !_es.donot_get || _token == '.' || _token == '[';
}

void SQCompiler::PrefixedExpr() {
  Nest nest(this);
  Factor();
  for (;;) {
    switch (_token) {
      case '.': {
        Lex();
        if (_token == TK_PARENT) {
          Lex();
          if (!NeedGet()) Error("parent cannot be set");
          SQInteger src = _fs->PopTarget();
          _fs->Emit(OP_GETPARENT, _fs->PushTarget(), src);
          _es.etype = EXPR;
          break;
        }
        SQObjectPtr id = Expect(TK_IDENTIFIER);
        if (NeedGet()) {
          SQInteger src = _fs->PopTarget();
          // Same read as EmitGet, but the name goes in as a constant index, so no key register is
          // needed.
          _fs->Emit(OP_GETK, _fs->PushTarget(), src, src == 0 ? 1 : 0, _fs->GetConstant(id));
          _es.literalkey = -1;
        } else {
          PushKey(id);
        }
        _es.etype = OBJECT;
        break;
      }
      case '[':
        _es.literalkey = -1;
        // After a line break, '[' could begin a new table slot with a computed key, so it is
        // rejected instead of being taken as an index.
        if (_lex._prevtoken == '\n') Error("cannot brake deref/or comma needed after [exp]=exp slot declaration");
        Lex();
        Expression();
        Expect(']');
        if (NeedGet()) EmitGet();
        _es.etype = OBJECT;
        break;
      case TK_MINUSMINUS:
      case TK_PLUSPLUS:
        // On a new line, ++ or -- is taken as a prefix of the next statement, so the token is left
        // unread and the expression ends.
        if (_lex._prevtoken != '\n') {
          SQInteger diff = _token == TK_MINUSMINUS ? -1 : 1;
          Lex();
          switch (_es.etype) {
            case EXPR: Error("can't '++' or '--' an expression");
            case OBJECT: {
              SQInteger key = _fs->PopTarget();
              SQInteger src = _fs->PopTarget();
              // The result goes to its own target because the postfix form yields the value from
              // before the change.
              _fs->Emit(OP_PINC, _fs->PushTarget(), src, key, diff);
              break;
            }
            case LOCAL: {
              SQInteger src = _fs->PopTarget();
              _fs->Emit(OP_PINCL, _fs->PushTarget(), src, 0, diff);
              break;
            }
            case OUTER: {
              SQInteger src = _fs->PopTarget();
              SQInteger tmp = _fs->PushTarget();
              _fs->Emit(OP_PINCL, tmp, src, 0, diff);
              break;
            }
          }
          _es.etype = EXPR;
        }
        return;
      case '(': {
        if (_es.etype == OBJECT) {
          SQInteger key = _fs->PopTarget();
          SQInteger table = _fs->PopTarget();
          // A constant key that was only just loaded can go into the call instruction itself, and
          // its load is then removed. The constant's index must be read before PopInstruction
          // discards that load.
          bool loadedkey = _fs->LastIsRewritable() && _fs->Last().op == OP_LOAD && _fs->Last().a == key &&
                           !_fs->IsLocal(key);
          SQInteger lit = loadedkey ? _fs->Last().arg : 0;
          if (loadedkey) _fs->PopInstruction();
          // Two adjacent targets are reserved, for the function and for its `this`;
          // FunctionCallArgs stacks the arguments right after them.
          SQInteger closure = _fs->PushTarget();
          _fs->PushTarget();
          if (loadedkey) _fs->Emit(OP_PREPCALLK, closure, table, 0, lit);
          else _fs->Emit(OP_PREPCALL, closure, table, key);
        } else {
          // A local keeps its own register, which need not lie just below the arguments, so the
          // function is copied to a temporary. The caller's `this` from register 0 is then passed
          // along.
          if (_fs->IsLocal(_fs->TopTarget())) {
            SQInteger src = _fs->PopTarget();
            _fs->Emit(OP_MOVE, _fs->PushTarget(), src);
          }
          _fs->Emit(OP_MOVE, _fs->PushTarget(), 0);
        }
        _es.etype = EXPR;
        Lex();
        FunctionCallArgs();
        break;
      }
      default: return;
    }
  }
}

void SQCompiler::Factor() {
  Nest nest(this);
  switch (_token) {
    case TK_STRING_LITERAL: {
      SQObjectPtr s = _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size());
      _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(s));
      Lex();
      _es.etype = EXPR;
      break;
    }
    case TK_VARGC:
      Lex();
      _fs->Emit(OP_VARGC, _fs->PushTarget());
      _es.etype = EXPR;
      break;
    case TK_VARGV: {
      Lex();
      Expect('[');
      Expression();
      Expect(']');
      SQInteger src = _fs->PopTarget();
      _fs->Emit(OP_GETVARGV, _fs->PushTarget(), src);
      _es.etype = EXPR;
      break;
    }
    case TK_IDENTIFIER:
    case TK_CONSTRUCTOR:
    case TK_THIS: {
      SQObjectPtr id;
      if (_token == TK_IDENTIFIER) id = _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size());
      else if (_token == TK_THIS) id = _state->Str("this");
      else id = _state->Str("constructor");
      Lex();
      // Names are resolved in a fixed order: locals, listed outer values, compile-time constants,
      // then a member of `this`. A local therefore hides a constant of the same name.
      SQInteger pos = _fs->GetLocalVariable(id);
      if (pos != -1) {
        _fs->PushTarget(pos);
        _es.etype = LOCAL;
        break;
      }
      pos = _fs->GetOuterVariable(id);
      if (pos != -1) {
        _fs->Emit(OP_GETOUTER, _fs->PushTarget(), 0, 0, pos);
        _es.etype = OUTER;
        break;
      }
      SQObjectPtr constant;
      if (_table(_state->_consts)->Get(id, constant)) {
        // A table among the constants must be followed by a member name. The member is looked up
        // during compilation, so its value is emitted and no table access happens at run time.
        if (type(constant) == OT_TABLE) {
          Expect('.');
          SQObjectPtr member = Expect(TK_IDENTIFIER);
          SQObjectPtr value;
          if (!_table(constant)->Get(member, value))
            Error("invalid constant [%s.%s]", _stringval(id), _stringval(member));
          constant = value;
        }
        EmitLoadConstant(constant, _fs->PushTarget());
        // Marked as an outer so that Expression refuses a plain assignment to the constant.
        _es.etype = OUTER;
        break;
      }
      // An unresolved name becomes a member access with register 0, `this`, as its container.
      _fs->PushTarget(0);
      if (NeedGet()) {
        SQInteger src = _fs->PopTarget();
        _fs->Emit(OP_GETK, _fs->PushTarget(), src, 1, _fs->GetConstant(id));
        _es.literalkey = -1;
      } else {
        PushKey(id);
      }
      _es.etype = OBJECT;
      break;
    }
    case TK_PARENT:
      Lex();
      _fs->Emit(OP_GETPARENT, _fs->PushTarget(), 0);
      _es.etype = EXPR;
      break;
    case TK_DOUBLE_COLON: {
      // No token is read here, because the '.' case in PrefixedExpr reads past the current one to
      // reach the name.
      _fs->Emit(OP_LOADROOT, _fs->PushTarget());
      _es.etype = OBJECT;
      // `::name` continues as `root.name`.
      _token = '.';
      break;
    }
    case TK_NULL:
      _fs->Emit(OP_LOADNULLS, _fs->PushTarget(), 0, 0, 1);
      Lex();
      _es.etype = EXPR;
      break;
    case TK_INTEGER:
      _fs->Emit(OP_LOADINT, _fs->PushTarget(), 0, 0, _lex._nvalue);
      Lex();
      _es.etype = EXPR;
      break;
    case TK_FLOAT:
      EmitLoadConstant(SQObjectPtr(_lex._fvalue), _fs->PushTarget());
      Lex();
      _es.etype = EXPR;
      break;
    case TK_TRUE:
    case TK_FALSE:
      _fs->Emit(OP_LOADBOOL, _fs->PushTarget(), 0, 0, _token == TK_TRUE ? 1 : 0);
      Lex();
      _es.etype = EXPR;
      break;
    case '[': {
      // The element count is unknown until the closing bracket, so the instruction's position is
      // kept and its operand filled in afterwards. For [1, 2,] the trailing comma is accepted and
      // the count is 2.
      SQInteger apos = _fs->Emit(OP_NEWARRAY, _fs->PushTarget());
      SQInteger n = 0;
      Lex();
      while (_token != ']') {
        Expression();
        if (_token == ',') Lex();
        SQInteger val = _fs->PopTarget();
        // The array's register is under each value on the target stack, so popping the value
        // brings it to the top.
        SQInteger array = _fs->TopTarget();
        _fs->Emit(OP_APPENDARRAY, array, val);
        n++;
      }
      _fs->_instructions[(size_t)apos].arg = (int32_t)n;
      Lex();
      _es.etype = EXPR;
      break;
    }
    case '{': {
      SQInteger tpos = _fs->Emit(OP_NEWTABLE, _fs->PushTarget());
      Lex();
      SQInteger n = ParseTableOrClass(',', '}');
      _fs->_instructions[(size_t)tpos].arg = (int32_t)n;
      _es.etype = EXPR;
      break;
    }
    case TK_FUNCTION: FunctionExp(); break;
    case TK_CLASS:
      Lex();
      ClassExp();
      _es.etype = EXPR;
      break;
    case '-': {
      Lex();
      // Fold a minus before a literal so `-2147483648` stays an integer.
      if (_token == TK_INTEGER) {
        // The negation is done in unsigned arithmetic because negating the smallest 32-bit integer
        // as a signed value overflows.
        _fs->Emit(OP_LOADINT, _fs->PushTarget(), 0, 0, (SQInteger)(0u - (SQUnsignedInteger)_lex._nvalue));
        Lex();
        _es.etype = EXPR;
        break;
      }
      UnaryOp(OP_NEG);
      break;
    }
    case '!': Lex(); UnaryOp(OP_NOT); break;
    case '~': Lex(); UnaryOp(OP_BWNOT); break;
    case TK_TYPEOF: Lex(); UnaryOp(OP_TYPEOF); break;
    case TK_RESUME: Lex(); UnaryOp(OP_RESUME); break;
    case TK_CLONE: Lex(); UnaryOp(OP_CLONE); break;
    case TK_MINUSMINUS:
    case TK_PLUSPLUS: PrefixIncDec(_token); break;
    case TK_DELETE: DeleteExpr(); break;
    case TK_DELEGATE: {
      Lex();
      Expression();
      Expect(':');
      Expression();
      // The delegate is written before the ':' and so was pushed first, which is why the table is
      // popped first.
      SQInteger table = _fs->PopTarget();
      SQInteger delegate = _fs->PopTarget();
      _fs->Emit(OP_DELEGATE, _fs->PushTarget(), table, delegate);
      _es.etype = EXPR;
      break;
    }
    case '(':
      Lex();
      CommaExpr();
      Expect(')');
      // Parentheses turn a variable into a plain value, so (a) = 1 is refused.
      _es.etype = EXPR;
      break;
    default: Error("expression expected");
  }
}

void SQCompiler::EmitLoadConstant(const SQObjectPtr& value, SQInteger target) {
  switch (type(value)) {
    case OT_INTEGER: _fs->Emit(OP_LOADINT, target, 0, 0, _integer(value)); break;
    case OT_FLOAT: {
      int32_t bits;
      // The float's bits are copied unchanged into the integer operand, so no precision is lost:
      // 1.0 travels as 1065353216. This relies on SQFloat being 32 bits wide.
      memcpy(&bits, &_float(value), sizeof(bits));
      _fs->Emit(OP_LOADFLOAT, target, 0, 0, bits);
      break;
    }
    default: _fs->Emit(OP_LOAD, target, 0, 0, _fs->GetConstant(value)); break;
  }
}

// The operand is parsed by PrefixedExpr, so a unary operator takes in member access and calls but
// no binary operator: -a.b * c is (-(a.b)) * c.
void SQCompiler::UnaryOp(SQOpcode op) {
  PrefixedExpr();
  SQInteger src = _fs->PopTarget();
  _fs->Emit(op, _fs->PushTarget(), src);
  _es.etype = EXPR;
}

void SQCompiler::PrefixIncDec(SQInteger token) {
  SQInteger diff = token == TK_MINUSMINUS ? -1 : 1;
  Lex();
  ExpState es = _es;
  // Keeps the final member as a container and key pair, since the increment must write back to the
  // slot and not to a copy of its value.
  _es.donot_get = true;
  PrefixedExpr();
  switch (_es.etype) {
    case EXPR: Error("can't '++' or '--' an expression");
    case OBJECT: {
      SQInteger key = _fs->PopTarget();
      SQInteger src = _fs->PopTarget();
      _fs->Emit(OP_INC, _fs->PushTarget(), src, key, diff);
      break;
    }
    case LOCAL:
    case OUTER: _fs->Emit(OP_INCL, _fs->TopTarget(), 0, 0, diff); break;
  }
  _es = es;
  // Set after the restore, so the caller sees a plain value that cannot be assigned.
  _es.etype = EXPR;
}

void SQCompiler::DeleteExpr() {
  Lex();
  ExpState es = _es;
  _es.donot_get = true;
  PrefixedExpr();
  // Only an object slot can be deleted. Both tests come before the pops because other kinds push
  // one target, not two.
  if (_es.etype == EXPR) Error("can't delete an expression");
  if (_es.etype != OBJECT) Error("cannot delete a local");
  SQInteger key = _fs->PopTarget();
  SQInteger src = _fs->PopTarget();
  _fs->Emit(OP_DELETE, _fs->PushTarget(), src, key);
  _es = es;
  _es.etype = EXPR;
}

void SQCompiler::FunctionCallArgs() {
  // Starts at 1 for the `this` value that PrefixedExpr has already placed, so f(1, 2) ends with 3.
  SQInteger nargs = 1;
  while (_token != ')') {
    Expression();
    // Arguments must sit in consecutive registers after `this`. A local sits in its own register,
    // so it is copied to a fresh target.
    if (_fs->IsLocal(_fs->TopTarget())) {
      SQInteger src = _fs->PopTarget();
      _fs->Emit(OP_MOVE, _fs->PushTarget(), src);
    }
    nargs++;
    if (_token == ',') {
      Lex();
      if (_token == ')') Error("expression expected, found ')'");
    }
  }
  Lex();
  for (SQInteger n = 0; n < nargs; n++) _fs->PopTarget();
  SQInteger closure = _fs->PopTarget();
  // The limit includes `this`, so a call can carry up to 199 written arguments.
  if (nargs > 200) Error("too many arguments");
  _fs->Emit(OP_CALL, _fs->PushTarget(), closure, nargs);
}

// Parses the members of the container on top of the target stack and returns how many there were.
// The separator tells the two uses apart: ';' means a class body, where attributes and static are
// allowed, and ',' means a table or an attribute list.
SQInteger SQCompiler::ParseTableOrClass(SQInteger separator, SQInteger terminator) {
  SQInteger tpos = _fs->TopTarget();
  SQInteger nkeys = 0;
  while (_token != terminator) {
    bool hasattrs = false;
    bool isstatic = false;
    if (separator == ';') {
      if (_token == TK_ATTR_OPEN) {
        // The attribute table is built before the key and value, so it lies under them and is
        // popped last.
        _fs->Emit(OP_NEWTABLE, _fs->PushTarget());
        Lex();
        ParseTableOrClass(',', TK_ATTR_CLOSE);
        hasattrs = true;
      }
      if (_token == TK_STATIC) {
        isstatic = true;
        Lex();
      }
    }
    switch (_token) {
      case TK_FUNCTION:
      case TK_CONSTRUCTOR: {
        SQInteger tk = _token;
        Lex();
        SQObjectPtr id = tk == TK_FUNCTION ? Expect(TK_IDENTIFIER) : _state->Str("constructor");
        Expect('(');
        _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(id));
        CreateFunction(id);
        // CreateFunction has just appended the finished prototype to this list, so the last index
        // is the one to load.
        _fs->Emit(OP_CLOSURE, _fs->PushTarget(), 0, 0, (SQInteger)_fs->_functions.size() - 1);
        break;
      }
      case '[':
        Lex();
        CommaExpr();
        Expect(']');
        Expect('=');
        Expression();
        break;
      default:
        _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(Expect(TK_IDENTIFIER)));
        Expect('=');
        Expression();
    }
    if (_token == separator) Lex();
    nkeys++;
    SQInteger val = _fs->PopTarget();
    SQInteger key = _fs->PopTarget();
    SQInteger attrs = hasattrs ? _fs->PopTarget() : kNoReg;
    if (separator == ';') {
      // Register numbers fit in the low 8 bits, so bit 0x100 is free for the static mark:
      // attributes in register 5 on a static member give 0x105.
      _fs->Emit(OP_NEWMEMBER, tpos, key, val, attrs | (isstatic ? 0x100 : 0));
    } else {
      _fs->Emit(OP_NEWSLOT, kNoReg, tpos, key, val);
    }
  }
  Lex();
  return nkeys;
}

void SQCompiler::ClassExp() {
  SQInteger base = -1;
  SQInteger attrs = -1;
  if (_token == TK_EXTENDS) {
    Lex();
    Expression();
    base = _fs->TopTarget();
  }
  if (_token == TK_ATTR_OPEN) {
    Lex();
    _fs->Emit(OP_NEWTABLE, _fs->PushTarget());
    ParseTableOrClass(',', TK_ATTR_CLOSE);
    attrs = _fs->TopTarget();
  }
  Expect('{');
  // Popped in reverse order of pushing. The numbers kept in base and attrs remain usable because
  // OP_CLASS is emitted before anything else can overwrite those registers.
  if (attrs != -1) _fs->PopTarget();
  if (base != -1) _fs->PopTarget();
  _fs->Emit(OP_CLASS, _fs->PushTarget(), base == -1 ? kNoReg : base, attrs == -1 ? kNoReg : attrs);
  // The class register was pushed last, so ParseTableOrClass finds it on top as its container.
  ParseTableOrClass(';', '}');
}

void SQCompiler::FunctionExp() {
  Lex();
  Expect('(');
  CreateFunction(SQObjectPtr());
  _fs->Emit(OP_CLOSURE, _fs->PushTarget(), 0, 0, (SQInteger)_fs->_functions.size() - 1);
  _es.etype = EXPR;
}

// Compiles a parameter list and body into a prototype and appends it to the enclosing function's
// list; the caller then emits OP_CLOSURE. _fs still points at the enclosing function while
// parameters are parsed, so default values are evaluated where the closure is created, not in each
// call.
void SQCompiler::CreateFunction(const SQObjectPtr& name) {
  SQFuncState funcstate(_state, _fs, _lex);
  funcstate._name = name;
  funcstate._sourcename = _sourcename;
  // `this` is added first so that it takes register 0, which the rest of the expression code
  // assumes.
  funcstate.AddParameter(_state->Str("this"));
  SQInteger defparams = 0;
  while (_token != ')') {
    if (_token == TK_VARPARAMS) {
      if (defparams > 0) Error("function with default parameters cannot have variable number of parameters");
      funcstate._varparams = true;
      Lex();
      if (_token != ')') Error("expected ')'");
      break;
    }
    SQObjectPtr paramname = Expect(TK_IDENTIFIER);
    funcstate.AddParameter(paramname);
    if (_token == '=') {
      Lex();
      Expression();
      // Only the register is recorded. The value stays on the creator's target stack while the
      // remaining defaults are compiled, so that they do not overwrite it.
      funcstate._defaultparams.push_back(_fs->TopTarget());
      defparams++;
    } else if (defparams > 0) {
      // Once one parameter has a default, each later named one needs its own.
      Error("expected '='");
    }
    if (_token == ',') Lex();
    else if (_token != ')') Error("expected ')' or ','");
  }
  Expect(')');
  // Defaults stay in the creator's registers until OP_CLOSURE reads them.
  for (SQInteger n = 0; n < defparams; n++) _fs->PopTarget();
  // An optional list after ':' names the outer values the body may use; Factor finds them through
  // GetOuterVariable.
  if (_token == ':') {
    Lex();
    Expect('(');
    while (_token != ')') {
      SQObjectPtr outname = Expect(TK_IDENTIFIER);
      funcstate.AddOuterValue(outname);
      if (_token == ',') Lex();
      else if (_token != ')') Error("expected ')' or ','");
    }
    Lex();
  }
  SQFuncState* currchunk = _fs;
  // From here on code is emitted into the new function. The old state must be put back before the
  // prototype is stored, because the prototype belongs in the enclosing function's list.
  _fs = &funcstate;
  Statement();
  // Ends a body that runs off its end without a return statement; kNoReg marks that there is no
  // value.
  _fs->Emit(OP_RETURN, kNoReg);
  _fs->SetStackSize(0);
  SQObjectPtr proto(_fs->BuildProto());
  _fs = currchunk;
  _fs->_functions.push_back(proto);
}
