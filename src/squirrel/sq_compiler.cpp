// Single-pass compiler: a recursive-descent parser with the 2.2 grammar
// and precedence that emits register code as it goes. Each expression
// leaves its value in the register on top of the function's target stack.
#include "squirrel/sq_compiler.h"

#include <cstdarg>
#include <cstdio>

#include "squirrel/sq_funcstate.h"
#include "squirrel/sq_lexer.h"
#include "squirrel/sq_state.h"
#include "squirrel/sq_table.h"
#include "squirrel/sq_vm.h"

namespace {

// What the last parsed operand is: a plain value, a local register, a
// slot of an object (object and key on the target stack, not yet read), or
// a free variable or constant (read-only).
enum ExpKind { EXPR, OBJECT, LOCAL, OUTER };

struct ExpState {
  ExpKind etype = EXPR;
  bool donot_get = false;
};

constexpr SQInteger kMaxNesting = 180;

class SQCompiler {
 public:
  SQCompiler(SQVM* v, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* sourcename)
      : _state(_ss(v)), _lex(rg, up), _sourcename(_state->Str(sourcename)) {}

  SQObjectPtr Compile() {
    SQFuncState funcstate(_state, nullptr, _lex);
    _fs = &funcstate;
    _fs->_name = _state->Str("main");
    _fs->_sourcename = _sourcename;
    _fs->AddParameter(_state->Str("this"));
    Lex();
    while (_token > 0) {
      Statement();
      if (_lex._prevtoken != '}') OptionalSemicolon();
    }
    _fs->Emit(OP_RETURN, kNoReg);
    _fs->SetStackSize(0);
    SQObjectPtr proto(_fs->BuildProto());
    return SQObjectPtr(SQClosure::Create(_state, _funcproto(proto)));
  }

  SQLexer& Lexer() { return _lex; }

 private:
  struct Nest {
    SQCompiler* c;
    explicit Nest(SQCompiler* comp) : c(comp) {
      if (++c->_depth > kMaxNesting) c->Error("script too deeply nested");
    }
    ~Nest() { c->_depth--; }
  };

  [[noreturn]] void Error(const char* fmt, ...) {
    char buf[256];
    va_list vl;
    va_start(vl, fmt);
    vsnprintf(buf, sizeof(buf), fmt, vl);
    va_end(vl);
    _lex.Error(buf);
  }

  void Lex() { _token = _lex.Lex(); }

  SQObjectPtr Expect(SQInteger tok) {
    if (_token != tok) {
      if (_token == TK_CONSTRUCTOR && tok == TK_IDENTIFIER) {
        // "constructor" is accepted wherever a name is.
      } else {
        const char* etypename;
        char single[2] = {0, 0};
        switch (tok) {
          case TK_IDENTIFIER: etypename = "IDENTIFIER"; break;
          case TK_STRING_LITERAL: etypename = "STRING_LITERAL"; break;
          case TK_INTEGER: etypename = "INTEGER"; break;
          case TK_FLOAT: etypename = "FLOAT"; break;
          default:
            if (tok < 256) {
              single[0] = (char)tok;
              etypename = single;
            } else {
              etypename = _lex.Tok2Str(tok);
            }
        }
        Error("expected '%s'", etypename ? etypename : "?");
      }
    }
    SQObjectPtr ret;
    switch (tok) {
      case TK_IDENTIFIER:
        ret = _token == TK_CONSTRUCTOR ? _state->Str("constructor") : _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size());
        break;
      case TK_STRING_LITERAL: ret = _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size()); break;
      case TK_INTEGER: ret = _lex._nvalue; break;
      case TK_FLOAT: ret = _lex._fvalue; break;
      default: break;
    }
    Lex();
    return ret;
  }

  bool IsEndOfStatement() const {
    return _lex._prevtoken == '\n' || _token == SQUIRREL_EOB || _token == '}' || _token == ';';
  }

  void OptionalSemicolon() {
    if (_token == ';') {
      Lex();
      return;
    }
    if (!IsEndOfStatement()) Error("end of statement expected (; or lf)");
  }

  // --- statements -------------------------------------------------------

  void Statements() {
    while (_token != '}' && _token != TK_DEFAULT && _token != TK_CASE) {
      Statement();
      if (_lex._prevtoken != '}' && _lex._prevtoken != ';') OptionalSemicolon();
    }
  }

  void Statement() {
    Nest nest(this);
    if (_state->_debuginfo && _lex._currentline != _fs->_lastline) {
      _fs->_lastline = _lex._currentline;
      _fs->Emit(OP_LINE, 0, 0, 0, _fs->_lastline);
    }
    switch (_token) {
      case ';': Lex(); break;
      case TK_IF: IfStatement(); break;
      case TK_WHILE: WhileStatement(); break;
      case TK_DO: DoWhileStatement(); break;
      case TK_FOR: ForStatement(); break;
      case TK_FOREACH: ForEachStatement(); break;
      case TK_SWITCH: SwitchStatement(); break;
      case TK_LOCAL: LocalDeclStatement(); break;
      case TK_RETURN:
      case TK_YIELD: ReturnOrYield(); break;
      case TK_BREAK: BreakOrContinue(true); break;
      case TK_CONTINUE: BreakOrContinue(false); break;
      case TK_FUNCTION: FunctionStatement(); break;
      case TK_CLASS: ClassStatement(); break;
      case TK_ENUM: EnumStatement(); break;
      case TK_CONST: ConstStatement(); break;
      case '{': {
        SQInteger stacksize = _fs->GetStackSize();
        Lex();
        Statements();
        Expect('}');
        _fs->SetStackSize(stacksize);
        break;
      }
      case TK_TRY: TryCatchStatement(); break;
      case TK_THROW:
        Lex();
        CommaExpr();
        _fs->Emit(OP_THROW, _fs->PopTarget());
        break;
      default:
        CommaExpr();
        DiscardResult();
        break;
    }
  }

  // Drops the value of an expression statement. A post-increment whose old
  // value nobody reads becomes an in-place increment.
  void DiscardResult() {
    SQInteger reg = _fs->PopTarget();
    if (_fs->LastIsRewritable() && _fs->Last().op == OP_PINCL && _fs->Last().a == reg && !_fs->IsLocal(reg)) {
      SQInstruction& i = _fs->Last();
      i.op = OP_INCL;
      i.a = i.b;
      i.b = 0;
    }
  }

  void ReturnOrYield() {
    SQInteger op = _token;
    Lex();
    if (op == TK_YIELD) _fs->_bgenerator = true;
    if (!IsEndOfStatement()) {
      CommaExpr();
      SQInteger retval = _fs->PopTarget();
      if (op == TK_RETURN && _fs->_parent && _fs->_traps == 0 && _fs->LastIsRewritable() &&
          _fs->Last().op == OP_CALL && _fs->Last().a == retval) {
        _fs->Last().op = OP_TAILCALL;
      }
      _fs->Emit(op == TK_RETURN ? OP_RETURN : OP_YIELD, retval);
    } else {
      _fs->Emit(op == TK_RETURN ? OP_RETURN : OP_YIELD, kNoReg);
    }
  }

  void BreakOrContinue(bool isbreak) {
    SQFuncState::Loop* loop = nullptr;
    for (SQInteger n = (SQInteger)_fs->_loops.size() - 1; n >= 0; n--) {
      if (isbreak || _fs->_loops[(size_t)n].continuable) {
        loop = &_fs->_loops[(size_t)n];
        break;
      }
    }
    if (!loop) Error(isbreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
    if (_fs->_traps > loop->traps) _fs->Emit(OP_POPTRAP, 0, 0, 0, _fs->_traps - loop->traps);
    SQInteger pos = _fs->Emit(OP_JMP);
    (isbreak ? loop->breaks : loop->continues).push_back(pos);
    Lex();
  }

  void BeginLoop(bool continuable) { _fs->_loops.push_back({{}, {}, _fs->_traps, continuable}); }

  void EndLoop(SQInteger continuetarget) {
    SQFuncState::Loop loop = _fs->_loops.back();
    _fs->_loops.pop_back();
    SQInteger end = _fs->CurrentPos() + 1;
    for (SQInteger pos : loop.breaks) _fs->PatchJump(pos, end);
    for (SQInteger pos : loop.continues) _fs->PatchJump(pos, continuetarget);
  }

  // Emits a conditional jump on the value in `reg`, fusing a preceding
  // comparison into one instruction.
  SQInteger EmitJumpIfFalse(SQInteger reg) {
    if (_fs->LastIsRewritable() && _fs->Last().op == OP_CMP && _fs->Last().a == reg && !_fs->IsLocal(reg)) {
      SQInstruction cmp = _fs->Last();
      _fs->PopInstruction();
      return _fs->Emit(OP_JCMP, cmp.b, cmp.c, cmp.arg, 0);
    }
    return _fs->Emit(OP_JZ, reg);
  }

  void IfStatement() {
    Lex();
    Expect('(');
    CommaExpr();
    Expect(')');
    SQInteger jzpos = EmitJumpIfFalse(_fs->PopTarget());
    SQInteger stacksize = _fs->GetStackSize();
    Statement();
    _fs->SetStackSize(stacksize);
    // `if (c) a(); else b();`: the `;` ends the then-branch.
    if (_token == ';') Lex();
    SQInteger endifblock = _fs->CurrentPos();
    if (_token == TK_ELSE) {
      SQInteger jmppos = _fs->Emit(OP_JMP);
      _fs->PatchJump(jzpos, jmppos + 1);
      Lex();
      stacksize = _fs->GetStackSize();
      Statement();
      _fs->SetStackSize(stacksize);
      _fs->PatchJump(jmppos, _fs->CurrentPos() + 1);
    } else {
      _fs->PatchJump(jzpos, endifblock + 1);
    }
  }

  void WhileStatement() {
    Lex();
    SQInteger start = _fs->CurrentPos() + 1;
    Expect('(');
    CommaExpr();
    Expect(')');
    SQInteger jzpos = EmitJumpIfFalse(_fs->PopTarget());
    BeginLoop(true);
    SQInteger stacksize = _fs->GetStackSize();
    Statement();
    _fs->SetStackSize(stacksize);
    SQInteger jmp = _fs->Emit(OP_JMP);
    _fs->PatchJump(jmp, start);
    _fs->PatchJump(jzpos, _fs->CurrentPos() + 1);
    EndLoop(start);
  }

  void DoWhileStatement() {
    Lex();
    SQInteger start = _fs->CurrentPos() + 1;
    BeginLoop(true);
    SQInteger stacksize = _fs->GetStackSize();
    Statement();
    _fs->SetStackSize(stacksize);
    Expect(TK_WHILE);
    SQInteger continuetrg = _fs->CurrentPos() + 1;
    Expect('(');
    CommaExpr();
    Expect(')');
    SQInteger jzpos = EmitJumpIfFalse(_fs->PopTarget());
    SQInteger jmp = _fs->Emit(OP_JMP);
    _fs->PatchJump(jmp, start);
    _fs->PatchJump(jzpos, _fs->CurrentPos() + 1);
    EndLoop(continuetrg);
  }

  void ForStatement() {
    Lex();
    SQInteger stacksize = _fs->GetStackSize();
    Expect('(');
    if (_token == TK_LOCAL) {
      LocalDeclStatement();
    } else if (_token != ';') {
      CommaExpr();
      _fs->PopTarget();
    }
    Expect(';');
    SQInteger start = _fs->CurrentPos() + 1;
    SQInteger jzpos = -1;
    if (_token != ';') {
      CommaExpr();
      jzpos = EmitJumpIfFalse(_fs->PopTarget());
    }
    Expect(';');
    SQInteger expstart = _fs->CurrentPos() + 1;
    if (_token != ')') {
      CommaExpr();
      DiscardResult();
    }
    Expect(')');
    // The step expression runs after the body: lift its code out and
    // append it after the body is compiled.
    std::vector<SQInstruction> stepcode(_fs->_instructions.begin() + expstart, _fs->_instructions.end());
    std::vector<SQInteger> steplines(_fs->_lines.begin() + expstart, _fs->_lines.end());
    _fs->_instructions.resize((size_t)expstart);
    _fs->_lines.resize((size_t)expstart);
    BeginLoop(true);
    SQInteger bodysize = _fs->GetStackSize();
    Statement();
    _fs->SetStackSize(bodysize);
    SQInteger continuetrg = _fs->CurrentPos() + 1;
    _fs->_instructions.insert(_fs->_instructions.end(), stepcode.begin(), stepcode.end());
    _fs->_lines.insert(_fs->_lines.end(), steplines.begin(), steplines.end());
    SQInteger jmp = _fs->Emit(OP_JMP);
    _fs->PatchJump(jmp, start);
    if (jzpos != -1) _fs->PatchJump(jzpos, _fs->CurrentPos() + 1);
    EndLoop(continuetrg);
    _fs->SetStackSize(stacksize);
  }

  void ForEachStatement() {
    Lex();
    Expect('(');
    SQObjectPtr valname = Expect(TK_IDENTIFIER), idxname;
    if (_token == ',') {
      idxname = valname;
      Lex();
      valname = Expect(TK_IDENTIFIER);
    } else {
      idxname = _state->Str("@INDEX@");
    }
    Expect(TK_IN);
    SQInteger stacksize = _fs->GetStackSize();
    Expression();
    Expect(')');
    SQInteger container = _fs->TopTarget();
    SQInteger indexpos = _fs->PushLocalVariable(idxname);
    _fs->PushLocalVariable(valname);
    SQInteger itrpos = _fs->PushLocalVariable(_state->Str("@ITERATOR@"));
    _fs->Emit(OP_LOADNULLS, itrpos, 0, 0, 1);
    SQInteger foreachpos = _fs->Emit(OP_FOREACH, container, indexpos);
    BeginLoop(true);
    Statement();
    SQInteger jmp = _fs->Emit(OP_JMP);
    _fs->PatchJump(jmp, foreachpos);
    _fs->PatchJump(foreachpos, _fs->CurrentPos() + 1);
    EndLoop(foreachpos);
    _fs->_targetstack.pop_back();
    _fs->SetStackSize(stacksize);
  }

  void SwitchStatement() {
    Lex();
    Expect('(');
    CommaExpr();
    Expect(')');
    Expect('{');
    SQInteger expr = _fs->TopTarget();
    bool bfirst = true;
    SQInteger tonextcondjmp = -1;
    SQInteger skipcondjmp = -1;
    BeginLoop(false);
    while (_token == TK_CASE) {
      if (!bfirst) {
        skipcondjmp = _fs->Emit(OP_JMP);
        _fs->PatchJump(tonextcondjmp, _fs->CurrentPos() + 1);
      }
      Lex();
      Expression();
      Expect(':');
      SQInteger trg = _fs->PopTarget();
      SQInteger res = _fs->PushTarget();
      _fs->Emit(OP_EQ, res, trg, expr);
      _fs->PopTarget();
      tonextcondjmp = _fs->Emit(OP_JZ, res);
      if (skipcondjmp != -1) _fs->PatchJump(skipcondjmp, _fs->CurrentPos() + 1);
      SQInteger stacksize = _fs->GetStackSize();
      Statements();
      _fs->SetStackSize(stacksize);
      bfirst = false;
    }
    if (tonextcondjmp != -1) _fs->PatchJump(tonextcondjmp, _fs->CurrentPos() + 1);
    if (_token == TK_DEFAULT) {
      Lex();
      Expect(':');
      SQInteger stacksize = _fs->GetStackSize();
      Statements();
      _fs->SetStackSize(stacksize);
    }
    Expect('}');
    _fs->PopTarget();
    EndLoop(0);
  }

  void LocalDeclStatement() {
    Lex();
    do {
      if (_token == TK_FUNCTION) Error("expected 'IDENTIFIER'");
      SQObjectPtr varname = Expect(TK_IDENTIFIER);
      if (_token == '=') {
        Lex();
        Expression();
        SQInteger src = _fs->PopTarget();
        SQInteger dest = _fs->PushTarget();
        if (dest != src) _fs->Emit(OP_MOVE, dest, src);
      } else {
        _fs->Emit(OP_LOADNULLS, _fs->PushTarget(), 0, 0, 1);
      }
      _fs->PopTarget();
      _fs->PushLocalVariable(varname);
      if (_token != ',') break;
      Lex();
    } while (true);
  }

  void TryCatchStatement() {
    Lex();
    SQInteger trappos = _fs->Emit(OP_PUSHTRAP);
    _fs->_traps++;
    SQInteger stacksize = _fs->GetStackSize();
    Statement();
    _fs->SetStackSize(stacksize);
    _fs->_traps--;
    _fs->Emit(OP_POPTRAP, 0, 0, 0, 1);
    SQInteger jmppos = _fs->Emit(OP_JMP);
    _fs->PatchJump(trappos, _fs->CurrentPos() + 1);
    Expect(TK_CATCH);
    Expect('(');
    SQObjectPtr exid = Expect(TK_IDENTIFIER);
    Expect(')');
    stacksize = _fs->GetStackSize();
    SQInteger extarget = _fs->PushLocalVariable(exid);
    _fs->_instructions[(size_t)trappos].a = (uint8_t)extarget;
    Statement();
    _fs->SetStackSize(stacksize);
    _fs->PatchJump(jmppos, _fs->CurrentPos() + 1);
  }

  void FunctionStatement() {
    Lex();
    SQObjectPtr id = Expect(TK_IDENTIFIER);
    _fs->PushTarget(0);
    _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(id));
    if (_token == TK_DOUBLE_COLON) EmitGet();
    while (_token == TK_DOUBLE_COLON) {
      Lex();
      id = Expect(TK_IDENTIFIER);
      _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(id));
      if (_token == TK_DOUBLE_COLON) EmitGet();
    }
    Expect('(');
    CreateFunction(id);
    _fs->Emit(OP_CLOSURE, _fs->PushTarget(), 0, 0, (SQInteger)_fs->_functions.size() - 1);
    EmitDerefOp(OP_NEWSLOT);
    _fs->PopTarget();
  }

  void ClassStatement() {
    Lex();
    ExpState es = _es;
    _es.donot_get = true;
    PrefixedExpr();
    if (_es.etype == EXPR) Error("invalid class name");
    if (_es.etype != OBJECT) Error("cannot create a class in a local with the syntax(class <local>)");
    ClassExp();
    EmitDerefOp(OP_NEWSLOT);
    _fs->PopTarget();
    _es = es;
  }

  SQObjectPtr ExpectScalar() {
    SQObjectPtr val;
    switch (_token) {
      case TK_INTEGER: val = _lex._nvalue; break;
      case TK_FLOAT: val = _lex._fvalue; break;
      case TK_STRING_LITERAL: val = _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size()); break;
      case '-':
        Lex();
        switch (_token) {
          case TK_INTEGER: val = (SQInteger)(0u - (SQUnsignedInteger)_lex._nvalue); break;
          case TK_FLOAT: val = -_lex._fvalue; break;
          default: Error("scalar expected : integer,float");
        }
        break;
      default: Error("scalar expected : integer,float or string");
    }
    Lex();
    return val;
  }

  void EnumStatement() {
    Lex();
    SQObjectPtr id = Expect(TK_IDENTIFIER);
    Expect('{');
    SQObjectPtr table(SQTable::Create(_state, 0));
    SQInteger nval = 0;
    while (_token != '}') {
      SQObjectPtr key = Expect(TK_IDENTIFIER);
      SQObjectPtr val;
      if (_token == '=') {
        Lex();
        val = ExpectScalar();
      } else {
        val = nval++;
      }
      _table(table)->NewSlot(key, val);
      if (_token == ',') Lex();
    }
    _table(_state->_consts)->NewSlot(id, table);
    Lex();
  }

  void ConstStatement() {
    Lex();
    SQObjectPtr id = Expect(TK_IDENTIFIER);
    Expect('=');
    SQObjectPtr val = ExpectScalar();
    OptionalSemicolon();
    _table(_state->_consts)->NewSlot(id, val);
  }

  // --- expressions ------------------------------------------------------

  void CommaExpr() {
    for (Expression(); _token == ','; _fs->PopTarget(), Lex(), CommaExpr()) {
    }
  }

  void Expression() {
    Nest nest(this);
    ExpState es = _es;
    _es.etype = EXPR;
    _es.donot_get = false;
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
        if (ds == EXPR) Error("can't assign expression");
        Lex();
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
                SQInteger dst = _fs->TopTarget();
                if (_fs->LastIsRewritable() && !_fs->IsLocal(src) && WritesTo(_fs->Last(), src)) {
                  _fs->Last().a = (uint8_t)dst;
                } else {
                  _fs->Emit(OP_MOVE, dst, src);
                }
                break;
              }
              case OBJECT: EmitDerefOp(OP_SET); break;
              default: Error("free variables cannot be modified");
            }
            break;
          default: EmitCompoundArith(op, ds);
        }
        break;
      }
      case '?': {
        Lex();
        SQInteger jzpos = EmitJumpIfFalse(_fs->PopTarget());
        SQInteger trg = _fs->PushTarget();
        Expression();
        SQInteger first = _fs->PopTarget();
        if (trg != first) _fs->Emit(OP_MOVE, trg, first);
        SQInteger jmppos = _fs->Emit(OP_JMP);
        _fs->PatchJump(jzpos, _fs->CurrentPos() + 1);
        Expect(':');
        Expression();
        SQInteger second = _fs->PopTarget();
        if (trg != second) _fs->Emit(OP_MOVE, trg, second);
        _fs->PatchJump(jmppos, _fs->CurrentPos() + 1);
        break;
      }
      default: break;
    }
    _es = es;
  }

  // Instructions whose destination can be retargeted to a local directly.
  static bool WritesTo(const SQInstruction& i, SQInteger reg) {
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

  void EmitDerefOp(SQOpcode op) {
    SQInteger val = _fs->PopTarget();
    SQInteger key = _fs->PopTarget();
    SQInteger src = _fs->PopTarget();
    _fs->Emit(op, _fs->PushTarget(), src, key, val);
  }

  void EmitGet() {
    SQInteger key = _fs->PopTarget();
    SQInteger src = _fs->PopTarget();
    _fs->Emit(OP_GET, _fs->PushTarget(), src, key, src == 0 ? 1 : 0);
  }

  static SQInteger ArithOpFor(SQInteger tok) {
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

  static SQOpcode ArithOpcode(SQInteger op) {
    switch (op) {
      case '+': return OP_ADD;
      case '-': return OP_SUB;
      case '*': return OP_MUL;
      case '/': return OP_DIV;
      default: return OP_MOD;
    }
  }

  void EmitCompoundArith(SQInteger tok, ExpKind ds) {
    SQInteger op = ArithOpFor(tok);
    if (ds == OBJECT) {
      SQInteger val = _fs->PopTarget();
      SQInteger key = _fs->PopTarget();
      SQInteger src = _fs->PopTarget();
      _fs->Emit(OP_COMPARITH, _fs->PushTarget(), src, key, (op << 16) | val);
      return;
    }
    // Locals change in place; a free variable or constant changes only the
    // temporary it was loaded into.
    SQInteger val = _fs->PopTarget();
    SQInteger src = _fs->PopTarget();
    _fs->PushTarget(src);
    _fs->Emit(ArithOpcode(op), src, src, val);
  }

  void LogicalOrExp() {
    LogicalAndExp();
    while (_token == TK_OR) ShortCircuit(OP_OR, &SQCompiler::LogicalOrExp);
  }

  // `a || b` and `a && b`: the left value is the result when it decides,
  // otherwise the right side is evaluated into the same register.
  void ShortCircuit(SQOpcode op, void (SQCompiler::*rhs)()) {
    SQInteger first = _fs->PopTarget();
    SQInteger trg = _fs->PushTarget();
    SQInteger jpos = _fs->Emit(op, trg, first);
    if (trg != first) _fs->Emit(OP_MOVE, trg, first);
    Lex();
    (this->*rhs)();
    SQInteger second = _fs->PopTarget();
    if (trg != second) _fs->Emit(OP_MOVE, trg, second);
    _fs->PatchJump(jpos, _fs->CurrentPos() + 1);
    _es.etype = EXPR;
  }

  void LogicalAndExp() {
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

  void BinExp(SQOpcode op, void (SQCompiler::*f)(), SQInteger arg = 0) {
    Lex();
    (this->*f)();
    SQInteger op1 = _fs->PopTarget();
    SQInteger op2 = _fs->PopTarget();
    _fs->Emit(op, _fs->PushTarget(), op2, op1, arg);
    _es.etype = EXPR;
  }

  void BitwiseOrExp() {
    BitwiseXorExp();
    while (_token == '|') BinExp(OP_BITW, &SQCompiler::BitwiseXorExp, BW_OR);
  }
  void BitwiseXorExp() {
    BitwiseAndExp();
    while (_token == '^') BinExp(OP_BITW, &SQCompiler::BitwiseAndExp, BW_XOR);
  }
  void BitwiseAndExp() {
    CompExp();
    while (_token == '&') BinExp(OP_BITW, &SQCompiler::CompExp, BW_AND);
  }
  void CompExp() {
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
  void ShiftExp() {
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
  void PlusExp() {
    MultExp();
    for (;;) {
      switch (_token) {
        case '+': BinExp(OP_ADD, &SQCompiler::MultExp); break;
        case '-': BinExp(OP_SUB, &SQCompiler::MultExp); break;
        default: return;
      }
    }
  }
  void MultExp() {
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

  bool NeedGet() const {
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
    return !_es.donot_get || _token == '.' || _token == '[';
  }

  void PrefixedExpr() {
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
            _fs->Emit(OP_GETK, _fs->PushTarget(), src, src == 0 ? 1 : 0, _fs->GetConstant(id));
          } else {
            _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(id));
          }
          _es.etype = OBJECT;
          break;
        }
        case '[':
          if (_lex._prevtoken == '\n') Error("cannot brake deref/or comma needed after [exp]=exp slot declaration");
          Lex();
          Expression();
          Expect(']');
          if (NeedGet()) EmitGet();
          _es.etype = OBJECT;
          break;
        case TK_MINUSMINUS:
        case TK_PLUSPLUS:
          if (_lex._prevtoken != '\n') {
            SQInteger diff = _token == TK_MINUSMINUS ? -1 : 1;
            Lex();
            switch (_es.etype) {
              case EXPR: Error("can't '++' or '--' an expression");
              case OBJECT: {
                SQInteger key = _fs->PopTarget();
                SQInteger src = _fs->PopTarget();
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
            bool loadedkey = _fs->LastIsRewritable() && _fs->Last().op == OP_LOAD && _fs->Last().a == key &&
                             !_fs->IsLocal(key);
            SQInteger lit = loadedkey ? _fs->Last().arg : 0;
            if (loadedkey) _fs->PopInstruction();
            SQInteger closure = _fs->PushTarget();
            _fs->PushTarget();
            if (loadedkey) _fs->Emit(OP_PREPCALLK, closure, table, 0, lit);
            else _fs->Emit(OP_PREPCALL, closure, table, key);
          } else {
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

  void Factor() {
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
          if (type(constant) == OT_TABLE) {
            Expect('.');
            SQObjectPtr member = Expect(TK_IDENTIFIER);
            SQObjectPtr value;
            if (!_table(constant)->Get(member, value))
              Error("invalid constant [%s.%s]", _stringval(id), _stringval(member));
            constant = value;
          }
          EmitLoadConstant(constant, _fs->PushTarget());
          _es.etype = OUTER;
          break;
        }
        _fs->PushTarget(0);
        if (NeedGet()) {
          SQInteger src = _fs->PopTarget();
          _fs->Emit(OP_GETK, _fs->PushTarget(), src, 1, _fs->GetConstant(id));
        } else {
          _fs->Emit(OP_LOAD, _fs->PushTarget(), 0, 0, _fs->GetConstant(id));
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
        SQInteger apos = _fs->Emit(OP_NEWARRAY, _fs->PushTarget());
        SQInteger n = 0;
        Lex();
        while (_token != ']') {
          Expression();
          if (_token == ',') Lex();
          SQInteger val = _fs->PopTarget();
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
        _es.etype = EXPR;
        break;
      default: Error("expression expected");
    }
  }

  void EmitLoadConstant(const SQObjectPtr& value, SQInteger target) {
    switch (type(value)) {
      case OT_INTEGER: _fs->Emit(OP_LOADINT, target, 0, 0, _integer(value)); break;
      case OT_FLOAT: {
        int32_t bits;
        memcpy(&bits, &_float(value), sizeof(bits));
        _fs->Emit(OP_LOADFLOAT, target, 0, 0, bits);
        break;
      }
      default: _fs->Emit(OP_LOAD, target, 0, 0, _fs->GetConstant(value)); break;
    }
  }

  void UnaryOp(SQOpcode op) {
    PrefixedExpr();
    SQInteger src = _fs->PopTarget();
    _fs->Emit(op, _fs->PushTarget(), src);
    _es.etype = EXPR;
  }

  void PrefixIncDec(SQInteger token) {
    SQInteger diff = token == TK_MINUSMINUS ? -1 : 1;
    Lex();
    ExpState es = _es;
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
    _es.etype = EXPR;
  }

  void DeleteExpr() {
    Lex();
    ExpState es = _es;
    _es.donot_get = true;
    PrefixedExpr();
    if (_es.etype == EXPR) Error("can't delete an expression");
    if (_es.etype != OBJECT) Error("cannot delete a local");
    SQInteger key = _fs->PopTarget();
    SQInteger src = _fs->PopTarget();
    _fs->Emit(OP_DELETE, _fs->PushTarget(), src, key);
    _es = es;
    _es.etype = EXPR;
  }

  void FunctionCallArgs() {
    SQInteger nargs = 1;
    while (_token != ')') {
      Expression();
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
    if (nargs > 200) Error("too many arguments");
    _fs->Emit(OP_CALL, _fs->PushTarget(), closure, nargs);
  }

  // Table and class bodies: `key = value`, `[expr] = value` and
  // `function name(...) {...}` members; classes add attributes and static.
  SQInteger ParseTableOrClass(SQInteger separator, SQInteger terminator) {
    SQInteger tpos = _fs->TopTarget();
    SQInteger nkeys = 0;
    while (_token != terminator) {
      bool hasattrs = false;
      bool isstatic = false;
      if (separator == ';') {
        if (_token == TK_ATTR_OPEN) {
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
        _fs->Emit(OP_NEWMEMBER, tpos, key, val, attrs | (isstatic ? 0x100 : 0));
      } else {
        _fs->Emit(OP_NEWSLOT, kNoReg, tpos, key, val);
      }
    }
    Lex();
    return nkeys;
  }

  void ClassExp() {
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
    if (attrs != -1) _fs->PopTarget();
    if (base != -1) _fs->PopTarget();
    _fs->Emit(OP_CLASS, _fs->PushTarget(), base == -1 ? kNoReg : base, attrs == -1 ? kNoReg : attrs);
    ParseTableOrClass(';', '}');
  }

  void FunctionExp() {
    Lex();
    Expect('(');
    CreateFunction(_state->Str("unnamed"));
    _fs->Emit(OP_CLOSURE, _fs->PushTarget(), 0, 0, (SQInteger)_fs->_functions.size() - 1);
    _es.etype = EXPR;
  }

  void CreateFunction(const SQObjectPtr& name) {
    SQFuncState funcstate(_state, _fs, _lex);
    funcstate._name = name;
    funcstate._sourcename = _sourcename;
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
        funcstate._defaultparams.push_back(_fs->TopTarget());
        defparams++;
      } else if (defparams > 0) {
        Error("expected '='");
      }
      if (_token == ',') Lex();
      else if (_token != ')') Error("expected ')' or ','");
    }
    Expect(')');
    // Defaults stay in the creator's registers until OP_CLOSURE reads them.
    for (SQInteger n = 0; n < defparams; n++) _fs->PopTarget();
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
    _fs = &funcstate;
    Statement();
    _fs->Emit(OP_RETURN, kNoReg);
    _fs->SetStackSize(0);
    SQObjectPtr proto(_fs->BuildProto());
    _fs = currchunk;
    _fs->_functions.push_back(proto);
  }

  SQSharedState* _state;
  SQLexer _lex;
  SQObjectPtr _sourcename;
  SQFuncState* _fs = nullptr;
  SQInteger _token = 0;
  SQInteger _depth = 0;
  ExpState _es;
};

}  // namespace

bool sq_compilesource(SQVM* vm, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* sourcename, SQObjectPtr& out,
                      bool raiseerror) {
  SQCompiler compiler(vm, rg, up, sourcename);
  try {
    out = compiler.Compile();
    return true;
  } catch (const SQCompileError& e) {
    vm->_lasterror = _ss(vm)->Str(e.msg.c_str());
    if (raiseerror && _ss(vm)->_compilererrorhandler) {
      _ss(vm)->_compilererrorhandler(vm, e.msg.c_str(), sourcename, compiler.Lexer()._currentline,
                                     compiler.Lexer()._currentcolumn);
    }
    return false;
  } catch (const SQException&) {
    return false;
  } catch (const std::bad_alloc&) {
    vm->_lasterror = _ss(vm)->Str("out of memory");
    return false;
  }
}
