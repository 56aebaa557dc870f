// Single-pass compiler, statement half: the entry point and every
// statement form. Expressions are in sq_expr.cpp.
#include "squirrel/sq_compiler.h"

#include <cstdarg>
#include <cstdio>

#include "squirrel/sq_parser.h"

// Turns source text into a closure in a single pass: Compile opens the main function state and
// reads the first token, Statement picks a handler by the current token, and the handlers emit
// instructions into _fs as they parse. Expressions leave their result register on the target stack
// of _fs, and the statement that asked for it must pop it. Forward jumps are emitted without a
// target and patched once it is known, while loop conditions and steps are cut out and pasted back
// below the body. Errors leave as exceptions, which sq_compilesource turns into a false result.
SQObjectPtr SQCompiler::Compile() {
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

// Messages longer than 255 characters are cut. Callers rely on this not returning:
// BreakOrContinue, for one, uses its loop pointer right after reporting that it is null.
void SQCompiler::Error(const char* fmt, ...) {
  char buf[256];
  va_list vl;
  va_start(vl, fmt);
  vsnprintf(buf, sizeof(buf), fmt, vl);
  va_end(vl);
  _lex.Error(buf);
}

// Takes the token's value before calling Lex, which moves the lexer on to the next token. Tokens
// that carry no value, such as '(', give a null object.
SQObjectPtr SQCompiler::Expect(SQInteger tok) {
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

// A line break shows up only as the previous token. A '}' ends the statement without being
// consumed, because the enclosing block still has to Expect it.
bool SQCompiler::IsEndOfStatement() const {
  return _lex._prevtoken == '\n' || _token == SQUIRREL_EOB || _token == '}' || _token == ';';
}

void SQCompiler::OptionalSemicolon() {
  if (_token == ';') {
    Lex();
    return;
  }
  if (!IsEndOfStatement()) Error("end of statement expected (; or lf)");
}

void SQCompiler::Statements() {
  // Stopping at `case` and `default` lets SwitchStatement use this loop for its bodies, which have
  // no braces of their own.
  while (_token != '}' && _token != TK_DEFAULT && _token != TK_CASE) {
    Statement();
    // A statement that ended in '}' needs no separator, and one that consumed its own ';' must not
    // be asked for another.
    if (_lex._prevtoken != '}' && _lex._prevtoken != ';') OptionalSemicolon();
  }
}

void SQCompiler::Statement() {
  Nest nest(this);
  // A line marker is emitted only when the line changes, so several statements on one line share
  // it.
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
      // Drops the block's locals so that their registers can be used again.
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

// Pops an unused expression result and, if the last instruction wrote it to a temporary, rewrites
// that instruction to produce none. For `i++` with i in register 2 and the result in 5, PINCL a=5
// b=2 becomes INCL a=2 b=0. A local's register is left alone because later code may read it.
void SQCompiler::DiscardResult() {
  SQInteger reg = _fs->PopTarget();
  if (!_fs->LastIsRewritable() || _fs->Last().a != reg || _fs->IsLocal(reg)) return;
  SQInstruction& i = _fs->Last();
  switch (i.op) {
    case OP_PINCL:
      i.op = OP_INCL;
      i.a = i.b;
      i.b = 0;
      break;
    case OP_SET:
    case OP_SETK:
    case OP_NEWSLOT:
    case OP_COMPARITH:
    case OP_COMPARITHK: i.a = kNoReg; break;
    default: break;
  }
}

void SQCompiler::ReturnOrYield() {
  SQInteger op = _token;
  Lex();
  if (op == TK_YIELD) _fs->_bgenerator = true;
  if (!IsEndOfStatement()) {
    SQInteger exprstart = _fs->CurrentPos() + 1;
    CommaExpr();
    SQInteger retval = _fs->PopTarget();
    // A call becomes a tail call only if it is the last instruction and its result is exactly what
    // is returned. The main function is excluded, and so is code inside a `try`, whose frame must
    // outlive the call to catch what it throws.
    if (op == TK_RETURN && _fs->_parent && _fs->_traps == 0 && _fs->LastIsRewritable() &&
        _fs->Last().op == OP_CALL && _fs->Last().a == retval) {
      _fs->Last().op = OP_TAILCALL;
    }
    if (op == TK_RETURN) _fs->EmitReturn(exprstart, retval);
    else _fs->Emit(OP_YIELD, retval);
  } else {
    _fs->Emit(op == TK_RETURN ? OP_RETURN : OP_YIELD, kNoReg);
  }
}

void SQCompiler::BreakOrContinue(bool isbreak) {
  SQFuncState::Loop* loop = nullptr;
  for (SQInteger n = (SQInteger)_fs->_loops.size() - 1; n >= 0; n--) {
    // A `continue` inside a switch passes over the switch's entry and binds to the loop around it;
    // `break` takes the innermost entry of either kind.
    if (isbreak || _fs->_loops[(size_t)n].continuable) {
      loop = &_fs->_loops[(size_t)n];
      break;
    }
  }
  if (!loop) Error(isbreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
  // The jump leaves any `try` bodies opened inside the loop, so their handlers must go first. With
  // 1 trap open at loop entry and 3 here, 2 are popped.
  if (_fs->_traps > loop->traps) _fs->Emit(OP_POPTRAP, 0, 0, 0, _fs->_traps - loop->traps);
  SQInteger pos = _fs->Emit(OP_JMP);
  (isbreak ? loop->breaks : loop->continues).push_back(pos);
  Lex();
}

// Must run after the loop's last instruction is emitted, since breaks are sent to the position
// right after it. SwitchStatement can pass 0 as the continue target because no `continue` is
// recorded against a switch.
void SQCompiler::EndLoop(SQInteger continuetarget) {
  SQFuncState::Loop loop = _fs->_loops.back();
  _fs->_loops.pop_back();
  SQInteger end = _fs->CurrentPos() + 1;
  for (SQInteger pos : loop.breaks) _fs->PatchJump(pos, end);
  for (SQInteger pos : loop.continues) _fs->PatchJump(pos, continuetarget);
}

// Merges a comparison that was just emitted into the jump. OP_JCMP jumps when its comparison
// fails, as OP_JZ does on a false value, so a jump on true needs the negated comparison: for `i <
// n` it tests `>=` and jumps when that fails.
SQInteger SQCompiler::EmitCondJump(SQInteger reg, bool iftrue) {
  if (_fs->LastIsRewritable() && _fs->Last().op == OP_CMP && _fs->Last().a == reg && !_fs->IsLocal(reg)) {
    SQInstruction cmp = _fs->Last();
    _fs->PopInstruction();
    SQInteger op = iftrue ? sq_negatecmp(cmp.arg) : cmp.arg;
    SQInteger imm;
    // The comparison had to be popped first, so that the load of its right operand is now the last
    // instruction. The range is that of a signed byte, because the value travels in an 8-bit
    // operand: -1 is stored as 0xFF.
    if (PopLoadedInt(cmp.c, -128, 127, imm)) return _fs->Emit(OP_JCMPI, cmp.b, (uint8_t)(int8_t)imm, op, 0);
    return _fs->Emit(OP_JCMP, cmp.b, cmp.c, op, 0);
  }
  return _fs->Emit(iftrue ? OP_JNZ : OP_JZ, reg);
}

// Removes the last instruction if it loads a small integer into the temporary `reg`. On failure
// neither the code nor `value` changes. Locals are refused because their register may be read
// again.
bool SQCompiler::PopLoadedInt(SQInteger reg, SQInteger lo, SQInteger hi, SQInteger& value) {
  if (!_fs->LastIsRewritable() || _fs->IsLocal(reg)) return false;
  const SQInstruction& last = _fs->Last();
  if (last.op != OP_LOADINT || last.a != reg || last.arg < lo || last.arg > hi) return false;
  value = last.arg;
  _fs->PopInstruction();
  return true;
}

void SQCompiler::IfStatement() {
  Lex();
  Expect('(');
  CommaExpr();
  Expect(')');
  SQInteger jzpos = EmitCondJump(_fs->PopTarget(), false);
  SQInteger stacksize = _fs->GetStackSize();
  Statement();
  _fs->SetStackSize(stacksize);
  // The then-branch must end its line unless `else` or the enclosing
  // block's `}` follows: `if (c) a(); else b();` is fine, `if (c) { } f()`
  // is not.
  if (_token != '}' && _token != TK_ELSE) OptionalSemicolon();
  SQInteger endifblock = _fs->CurrentPos();
  if (_token == TK_ELSE) {
    SQInteger jmppos = _fs->Emit(OP_JMP);
    // The false case has to land behind the jump that ends the then-branch. With JZ at 4, the
    // branch at 5 to 7 and JMP at 8, JZ goes to 9, where the else part starts.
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

// Loops test their condition after the body: the loop is entered with one
// jump to the condition, and every pass ends in a single jump back that is
// taken while the condition holds. The condition is compiled where it is
// read, then moved below the body.
SQFuncState::Code SQCompiler::LoopCondition() {
  SQInteger start = _fs->CurrentPos() + 1;
  CommaExpr();
  EmitCondJump(_fs->PopTarget(), true);
  return _fs->CutCode(start);
}

// The condition's last instruction is its conditional jump, so once pasted it is the current
// position and can be aimed at the body. An entryjump of -1 means that the body runs before the
// first test, as in do-while.
void SQCompiler::CloseLoop(const SQFuncState::Code& condition, SQInteger entryjump, SQInteger bodystart) {
  if (entryjump != -1) _fs->PatchJump(entryjump, _fs->CurrentPos() + 1);
  _fs->PasteCode(condition);
  _fs->PatchJump(_fs->CurrentPos(), bodystart);
}

void SQCompiler::WhileStatement() {
  Lex();
  Expect('(');
  SQFuncState::Code condition = LoopCondition();
  Expect(')');
  SQInteger entryjump = _fs->Emit(OP_JMP);
  SQInteger bodystart = _fs->CurrentPos() + 1;
  BeginLoop(true);
  SQInteger stacksize = _fs->GetStackSize();
  Statement();
  _fs->SetStackSize(stacksize);
  // Taken before the condition is pasted, so `continue` lands on its first instruction. With the
  // entry jump at 5, body at 6 to 9 and condition at 10 to 11, entry and `continue` go to 10, the
  // jump at 11 to 6, and `break` to 12.
  SQInteger continuetrg = _fs->CurrentPos() + 1;
  CloseLoop(condition, entryjump, bodystart);
  EndLoop(continuetrg);
}

void SQCompiler::DoWhileStatement() {
  Lex();
  SQInteger bodystart = _fs->CurrentPos() + 1;
  BeginLoop(true);
  SQInteger stacksize = _fs->GetStackSize();
  Statement();
  _fs->SetStackSize(stacksize);
  Expect(TK_WHILE);
  SQInteger continuetrg = _fs->CurrentPos() + 1;
  Expect('(');
  SQFuncState::Code condition = LoopCondition();
  Expect(')');
  CloseLoop(condition, -1, bodystart);
  EndLoop(continuetrg);
}

void SQCompiler::ForStatement() {
  Lex();
  // Saved before the initialiser, so that a variable declared there goes out of scope with the
  // loop.
  SQInteger stacksize = _fs->GetStackSize();
  Expect('(');
  if (_token == TK_LOCAL) {
    LocalDeclStatement();
  } else if (_token != ';') {
    CommaExpr();
    _fs->PopTarget();
  }
  Expect(';');
  bool hascondition = _token != ';';
  SQFuncState::Code condition;
  if (hascondition) condition = LoopCondition();
  Expect(';');
  // The step runs after the body, before the condition.
  SQInteger stepstart = _fs->CurrentPos() + 1;
  if (_token != ')') {
    CommaExpr();
    DiscardResult();
  }
  Expect(')');
  SQFuncState::Code step = _fs->CutCode(stepstart);
  SQInstruction counting;
  bool fused = hascondition && FuseCountingStep(condition, step, counting);
  SQInteger entryjump = -1;
  if (fused) {
    // The first test, before the body, skips the loop when it fails.
    SQInstruction test = condition.instructions[0];
    // LoopCondition negated the comparison to jump while it holds; negating again gives a jump
    // taken when it fails. For `i < 10` the stored `>=` becomes `<`.
    test.c = (uint8_t)sq_negatecmp(test.c);
    _fs->PasteCode({{test}, condition.lines});
    entryjump = _fs->CurrentPos();
  } else if (hascondition) {
    entryjump = _fs->Emit(OP_JMP);
  }
  SQInteger bodystart = _fs->CurrentPos() + 1;
  BeginLoop(true);
  SQInteger bodysize = _fs->GetStackSize();
  Statement();
  _fs->SetStackSize(bodysize);
  SQInteger continuetrg = _fs->CurrentPos() + 1;
  if (fused) {
    _fs->PasteCode({{counting}, condition.lines});
    // The fused instruction steps, tests and jumps back in one go, so it is patched to the body
    // start. The entry test skips past it.
    _fs->PatchJump(_fs->CurrentPos(), bodystart);
    _fs->PatchJump(entryjump, _fs->CurrentPos() + 1);
  } else {
    _fs->PasteCode(step);
    if (hascondition) CloseLoop(condition, entryjump, bodystart);
    else _fs->PatchJump(_fs->Emit(OP_JMP), bodystart);
  }
  EndLoop(continuetrg);
  _fs->SetStackSize(stacksize);
}

// Merges step and test when each is a single instruction, both are on the same line and both work
// on the same register. `i < 10; i++` with a local i qualifies; a condition that must first load
// its operands into registers has more instructions and does not.
bool SQCompiler::FuseCountingStep(const SQFuncState::Code& condition, const SQFuncState::Code& step,
                                  SQInstruction& fused) {
  if (condition.instructions.size() != 1 || step.instructions.size() != 1 || condition.lines[0] != step.lines[0])
    return false;
  const SQInstruction& test = condition.instructions[0];
  const SQInstruction& inc = step.instructions[0];
  bool increments = inc.op == OP_INCL || (inc.op == OP_ADDI && inc.a == inc.b);
  if (!increments || (test.op != OP_JCMP && test.op != OP_JCMPI) || test.a != inc.a || inc.arg < kMinForStep ||
      inc.arg > kMaxForStep)
    return false;
  // The step sits above the two low bits, which hold the comparison code, so that code must fit in
  // two bits. Step 1 with code 2 gives (1 << 2) | 2 = 6.
  fused = SQInstruction{0, test.op == OP_JCMP ? OP_FORSTEP : OP_FORSTEPI, inc.a, test.b,
                        (uint8_t)((inc.arg << 2) | test.c)};
  return true;
}

void SQCompiler::ForEachStatement() {
  Lex();
  Expect('(');
  SQObjectPtr valname = Expect(TK_IDENTIFIER), idxname;
  if (_token == ',') {
    // With two names the first is the index, so the name already read moves over.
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
  // OP_FOREACH is given only the index register, so index, value and iterator must be pushed back
  // to back in this order.
  SQInteger indexpos = _fs->PushLocalVariable(idxname);
  _fs->PushLocalVariable(valname);
  SQInteger itrpos = _fs->PushLocalVariable(_state->Str("@ITERATOR@"));
  _fs->Emit(OP_LOADNULLS, itrpos, 0, 0, 1);
  SQInteger foreachpos = _fs->Emit(OP_FOREACH, container, indexpos);
  BeginLoop(true);
  Statement();
  SQInteger jmp = _fs->Emit(OP_JMP);
  // Each pass returns to OP_FOREACH, which is also where `continue` goes; its own target is the
  // exit behind this jump.
  _fs->PatchJump(jmp, foreachpos);
  _fs->PatchJump(foreachpos, _fs->CurrentPos() + 1);
  EndLoop(foreachpos);
  _fs->_targetstack.pop_back();
  _fs->SetStackSize(stacksize);
}

void SQCompiler::SwitchStatement() {
  Lex();
  Expect('(');
  CommaExpr();
  Expect(')');
  Expect('{');
  // The switch value stays on the target stack until the closing brace, so its register isn't
  // reused while cases still compare against it.
  SQInteger expr = _fs->TopTarget();
  bool bfirst = true;
  SQInteger tonextcondjmp = -1;
  SQInteger skipcondjmp = -1;
  BeginLoop(false);
  while (_token == TK_CASE) {
    if (!bfirst) {
      // Fall-through: the end of a case body jumps over the next case's test straight into its
      // body, while a failed test arrives at the next test instead.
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
  // When the last test fails, control goes to `default` or, without one, to the end. It stays -1
  // if there was no case. As `default` is parsed after the case loop, it has to come last.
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

void SQCompiler::LocalDeclStatement() {
  Lex();
  do {
    if (_token == TK_FUNCTION) Error("expected 'IDENTIFIER'");
    SQObjectPtr varname = Expect(TK_IDENTIFIER);
    if (_token == '=') {
      Lex();
      Expression();
      SQInteger src = _fs->PopTarget();
      SQInteger dest = _fs->PushTarget();
      // An initialiser in a temporary is usually in the right register already. For `local b = a`
      // with a in register 1, the source is 1 and the new register 2, so a move is needed.
      if (dest != src) _fs->Emit(OP_MOVE, dest, src);
    } else {
      _fs->Emit(OP_LOADNULLS, _fs->PushTarget(), 0, 0, 1);
    }
    _fs->PopTarget();
    // The name is declared only after its initialiser is compiled, so `local x = x` reads an outer
    // x. It takes over the register just popped.
    _fs->PushLocalVariable(varname);
    if (_token != ',') break;
    Lex();
  } while (true);
}

void SQCompiler::TryCatchStatement() {
  Lex();
  SQInteger trappos = _fs->Emit(OP_PUSHTRAP);
  // Counts the open handlers while the body is compiled, so that a `break` or `continue` out of it
  // knows how many to pop. The catch block is compiled after the count is lowered again.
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
  // The register for the exception variable is known only now, after the body, so it is filled
  // into the OP_PUSHTRAP emitted earlier.
  _fs->_instructions[(size_t)trappos].a = (uint8_t)extarget;
  Statement();
  _fs->SetStackSize(stacksize);
  _fs->PatchJump(jmppos, _fs->CurrentPos() + 1);
}

void SQCompiler::FunctionStatement() {
  Lex();
  SQObjectPtr id = Expect(TK_IDENTIFIER);
  // Register 0 holds `this`, on which the first name is looked up. For `a::b::c`, a and b are
  // fetched in turn, while c stays as the key for OP_NEWSLOT.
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

void SQCompiler::ClassStatement() {
  Lex();
  ExpState es = _es;
  // Keeps PrefixedExpr from reading the named slot, which doesn't have to exist yet; object and
  // key stay as targets for OP_NEWSLOT. The outer expression state is restored at the end.
  _es.donot_get = true;
  PrefixedExpr();
  if (_es.etype == EXPR) Error("invalid class name");
  if (_es.etype != OBJECT) Error("cannot create a class in a local with the syntax(class <local>)");
  ClassExp();
  EmitDerefOp(OP_NEWSLOT);
  _fs->PopTarget();
  _es = es;
}

SQObjectPtr SQCompiler::ExpectScalar() {
  SQObjectPtr val;
  switch (_token) {
    case TK_INTEGER: val = _lex._nvalue; break;
    case TK_FLOAT: val = _lex._fvalue; break;
    case TK_STRING_LITERAL: val = _state->Str(_lex._svalue.data(), (SQInteger)_lex._svalue.size()); break;
    case '-':
      Lex();
      switch (_token) {
        // Negating as unsigned wraps instead of overflowing, so the smallest integer is well
        // defined.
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

void SQCompiler::EnumStatement() {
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
      // Explicit values don't move the counter: `{ A, B = 10, C }` gives 0, 10 and 1.
      val = nval++;
    }
    _table(table)->NewSlot(key, val);
    if (_token == ',') Lex();
  }
  _table(_state->_consts)->NewSlot(id, table);
  Lex();
}

void SQCompiler::ConstStatement() {
  Lex();
  SQObjectPtr id = Expect(TK_IDENTIFIER);
  Expect('=');
  SQObjectPtr val = ExpectScalar();
  OptionalSemicolon();
  // Constants go into the shared state at compile time and emit no instructions, so later
  // compilations with the same state see them too.
  _table(_state->_consts)->NewSlot(id, val);
}


bool sq_compilesource(SQVM* vm, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* sourcename, SQObjectPtr& out,
                      bool raiseerror) {
  // Built outside the try block so that the handlers can still ask the lexer where it stopped.
  SQCompiler compiler(vm, rg, up, sourcename);
  try {
    out = compiler.Compile();
    return true;
  } catch (const SQCompileError& e) {
    // The message is kept in _lasterror even when raiseerror is false; that flag only controls the
    // call to the handler. On failure `out` is left unassigned.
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
