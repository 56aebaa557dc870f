// Tokenizer. Bytewise, like Squirrel 2.2's ASCII build: a byte 0x5C inside
// a string always starts an escape.
#pragma once

#include <string>

#include "squirrel/sq_object.h"

// Declares the token codes and the lexer the parser pulls tokens from, one per call to Lex().
// Named tokens start at 258, so none collides with a byte value or with the end marker 0. Input
// comes through a read callback and its user pointer, while token values and positions sit in
// public fields beside the returned code.
enum SQToken {
  TK_IDENTIFIER = 258,
  TK_STRING_LITERAL,
  TK_INTEGER,
  TK_FLOAT,
  TK_DELETE,
  TK_EQ,
  TK_NE,
  TK_LE,
  TK_GE,
  TK_SWITCH,
  TK_AND,
  TK_OR,
  TK_IF,
  TK_ELSE,
  TK_WHILE,
  TK_BREAK,
  TK_FOR,
  TK_DO,
  TK_NULL,
  TK_FOREACH,
  TK_IN,
  TK_NEWSLOT,
  TK_MODULO,
  TK_LOCAL,
  TK_CLONE,
  TK_FUNCTION,
  TK_RETURN,
  TK_TYPEOF,
  TK_PLUSEQ,
  TK_MINUSEQ,
  TK_CONTINUE,
  TK_YIELD,
  TK_TRY,
  TK_CATCH,
  TK_THROW,
  TK_SHIFTL,
  TK_SHIFTR,
  TK_RESUME,
  TK_DOUBLE_COLON,
  TK_CASE,
  TK_DEFAULT,
  TK_THIS,
  TK_PLUSPLUS,
  TK_MINUSMINUS,
  TK_PARENT,
  TK_USHIFTR,
  TK_CLASS,
  TK_EXTENDS,
  TK_CONSTRUCTOR,
  TK_INSTANCEOF,
  TK_VARPARAMS,
  TK_VARGC,
  TK_VARGV,
  TK_TRUE,
  TK_FALSE,
  TK_MULEQ,
  TK_DIVEQ,
  TK_MODEQ,
  TK_ATTR_OPEN,
  TK_ATTR_CLOSE,
  TK_STATIC,
  TK_ENUM,
  TK_CONST,
  TK_DELEGATE
};

// Raised for lexical and syntax errors; carries the message only, the
// position comes from the lexer.
struct SQCompileError {
  std::string msg;
};

class SQLexer {
 public:
  SQLexer(SQLEXREADFUNC rg, SQUserPointer up);
  SQInteger Lex();
  const SQChar* Tok2Str(SQInteger tok) const;
  // Changes no lexer state, so whoever catches the error can still read the line and column from
  // this object.
  [[noreturn]] void Error(const std::string& err) const { throw SQCompileError{err}; }

  SQInteger _prevtoken = -1;
  SQInteger _currentline = 1;
  SQInteger _lasttokenline = 1;
  SQInteger _currentcolumn = 0;
  std::string _svalue;
  SQInteger _nvalue = 0;
  SQFloat _fvalue = 0;

 private:
  void Next();
  SQInteger ReadString(SQInteger ndelim, bool verbatim);
  SQInteger ReadNumber();
  void LexBlockComment();
  SQInteger ReadID();
  // The old token must move to _prevtoken before _curtoken is overwritten. The first call
  // therefore leaves _prevtoken at -1.
  SQInteger Return(SQInteger t) {
    _prevtoken = _curtoken;
    _curtoken = t;
    return t;
  }

  SQInteger _curtoken = -1;
  SQLEXREADFUNC _readf;
  SQUserPointer _up;
  SQInteger _currdata = 0;
  bool _reached_eof = false;
};

constexpr SQInteger SQUIRREL_EOB = 0;
