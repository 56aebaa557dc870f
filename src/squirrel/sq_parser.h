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
  // value nobody reads becomes an in-place increment.
  void DiscardResult();
  void ReturnOrYield();
  void BreakOrContinue(bool isbreak);
  void BeginLoop(bool continuable) { _fs->_loops.push_back({{}, {}, _fs->_traps, continuable}); }
  void EndLoop(SQInteger continuetarget);
  // Emits a conditional jump on the value in `reg`, fusing a preceding
  // comparison into one instruction.
  SQInteger EmitJumpIfFalse(SQInteger reg);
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
  void EmitDerefOp(SQOpcode op);
  void EmitGet();
  static SQInteger ArithOpFor(SQInteger tok);
  static SQOpcode ArithOpcode(SQInteger op);
  void EmitCompoundArith(SQInteger tok, ExpKind ds);
  void LogicalOrExp();
  // `a || b` and `a && b`: the left value is the result when it decides,
  // otherwise the right side is evaluated into the same register.
  void ShortCircuit(SQOpcode op, void (SQCompiler::*rhs)());
  void LogicalAndExp();
  void BinExp(SQOpcode op, void (SQCompiler::*f)(), SQInteger arg = 0);
  void BitwiseOrExp();
  void BitwiseXorExp();
  void BitwiseAndExp();
  void CompExp();
  void ShiftExp();
  void PlusExp();
  void MultExp();
  bool NeedGet() const;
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
