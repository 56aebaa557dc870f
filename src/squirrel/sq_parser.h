// The compiler's parser class, shared by the statement half
// (sq_compiler.cpp) and the expression half (sq_expr.cpp).
#pragma once

#include "squirrel/sq_funcstate.h"
#include "squirrel/sq_lexer.h"
#include "squirrel/sq_state.h"
#include "squirrel/sq_table.h"
#include "squirrel/sq_vm.h"

// What the last parsed operand is: a plain value, a local register, a
// slot of an object (object and key on the target stack, not yet read), or
// a free variable or constant (read-only).
enum ExpKind { EXPR, OBJECT, LOCAL, OUTER };

struct ExpState {
  ExpKind etype = EXPR;
  bool donot_get = false;
  // For an OBJECT about to be assigned (`a.k = v`, `a.k += v`): the literal
  // index of its key, which was not loaded into the key register; else -1.
  SQInteger literalkey = -1;
};

constexpr SQInteger kMaxNesting = 1000;

class SQCompiler {
 public:
  SQCompiler(SQVM* v, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* sourcename)
      : _state(_ss(v)), _lex(rg, up), _sourcename(_state->Str(sourcename)) {}

  SQObjectPtr Compile();
  SQLexer& Lexer() { return _lex; }

 private:
  struct Nest {
    SQCompiler* c;
    explicit Nest(SQCompiler* comp) : c(comp) {
      if (++c->_depth > kMaxNesting) c->Error("script too deeply nested");
    }
    ~Nest() { c->_depth--; }
  };

  [[noreturn]] void Error(const char* fmt, ...);
  void Lex() { _token = _lex.Lex(); }

  SQObjectPtr Expect(SQInteger tok);
  bool IsEndOfStatement() const;
  void OptionalSemicolon();

  void Statements();
  void Statement();
  // Drops the value of an expression statement. A post-increment whose old
  // value nobody reads becomes an in-place increment; an assignment stops
  // copying its value to a result register.
  void DiscardResult();
  void ReturnOrYield();
  void BreakOrContinue(bool isbreak);
  void BeginLoop(bool continuable) { _fs->_loops.push_back({{}, {}, _fs->_traps, continuable}); }
  void EndLoop(SQInteger continuetarget);
  // Emits a jump taken when the value in `reg` is false (or true), fusing a
  // preceding comparison, and a small integer it compares with, into one
  // instruction. The target is patched by the caller.
  SQInteger EmitCondJump(SQInteger reg, bool iftrue);
  // When the last instruction only loads an integer in [lo, hi] into the
  // temporary `reg`, removes it and gives the integer, so the user of the
  // register can take it as an immediate operand.
  bool PopLoadedInt(SQInteger reg, SQInteger lo, SQInteger hi, SQInteger& value);
  // Compiles a loop condition as a jump back taken while it holds, and
  // takes the code out to be placed after the body by CloseLoop.
  SQFuncState::Code LoopCondition();
  void CloseLoop(const SQFuncState::Code& condition, SQInteger entryjump, SQInteger bodystart);
  // `for (...; i < n; i++)`: a step that adds a small constant to the
  // counter the test compares, both on one line, becomes one instruction
  // with the test.
  static bool FuseCountingStep(const SQFuncState::Code& condition, const SQFuncState::Code& step,
                               SQInstruction& fused);
  void IfStatement();
  void WhileStatement();
  void DoWhileStatement();
  void ForStatement();
  void ForEachStatement();
  void SwitchStatement();
  void LocalDeclStatement();
  void TryCatchStatement();
  void FunctionStatement();
  void ClassStatement();
  SQObjectPtr ExpectScalar();
  void EnumStatement();
  void ConstStatement();

  // Expressions (sq_expr.cpp).
  void CommaExpr();
  void Expression();
  // Instructions whose destination can be retargeted to a local directly.
  static bool WritesTo(const SQInstruction& i, SQInteger reg);
  // trg = src, by making the instruction that just computed src write trg
  // when that is safe, else with a move.
  void MoveResult(SQInteger trg, SQInteger src);
  // Sets, creates or updates the slot whose object, key and value are on
  // the target stack; a literal key is taken from the literals instead.
  void EmitDerefOp(SQOpcode op, SQInteger literalkey = -1);
  void EmitGet();
  static SQInteger ArithOpFor(SQInteger tok);
  static SQOpcode ArithOpcode(SQInteger op);
  void EmitCompoundArith(SQInteger tok, ExpKind ds, SQInteger literalkey);
  void LogicalOrExp();
  // `a || b` and `a && b`: the left value is the result when it decides,
  // otherwise the right side is evaluated into the same register.
  void ShortCircuit(SQOpcode op, void (SQCompiler::*rhs)());
  void LogicalAndExp();
  void BinExp(SQOpcode op, void (SQCompiler::*f)(), SQInteger arg = 0);
  // target = left op right; an integer just loaded as the right operand of
  // + or - becomes an immediate.
  void EmitArith(SQOpcode op, SQInteger target, SQInteger left, SQInteger right, SQInteger arg = 0);
  void BitwiseOrExp();
  void BitwiseXorExp();
  void BitwiseAndExp();
  void CompExp();
  void ShiftExp();
  void PlusExp();
  void MultExp();
  bool NeedGet() const;
  // Pushes the key register of `obj.id`. Before `=` or `op=` the key stays
  // a literal (ExpState::literalkey) for a keyed set; otherwise it is loaded.
  void PushKey(const SQObjectPtr& id);
  void PrefixedExpr();
  void Factor();
  void EmitLoadConstant(const SQObjectPtr& value, SQInteger target);
  void UnaryOp(SQOpcode op);
  void PrefixIncDec(SQInteger token);
  void DeleteExpr();
  void FunctionCallArgs();
  // Table and class bodies: `key = value`, `[expr] = value` and
  // `function name(...) {...}` members; classes add attributes and static.
  SQInteger ParseTableOrClass(SQInteger separator, SQInteger terminator);
  void ClassExp();
  void FunctionExp();
  void CreateFunction(const SQObjectPtr& name);

  SQSharedState* _state;
  SQLexer _lex;
  SQObjectPtr _sourcename;
  SQFuncState* _fs = nullptr;
  SQInteger _token = 0;
  SQInteger _depth = 0;
  ExpState _es;
};
