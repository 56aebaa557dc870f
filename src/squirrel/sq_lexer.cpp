// Tokenizer for the 2.2 lexical grammar: keywords, operators, numbers as
// 32-bit patterns, strings with the 2.2 escapes, verbatim strings.
#include "squirrel/sq_lexer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct Keyword {
  const char* name;
  SQInteger tok;
};

const Keyword kKeywords[] = {
    {"while", TK_WHILE},     {"do", TK_DO},           {"if", TK_IF},
    {"else", TK_ELSE},       {"break", TK_BREAK},     {"continue", TK_CONTINUE},
    {"return", TK_RETURN},   {"null", TK_NULL},       {"function", TK_FUNCTION},
    {"local", TK_LOCAL},     {"for", TK_FOR},         {"foreach", TK_FOREACH},
    {"in", TK_IN},           {"typeof", TK_TYPEOF},   {"delegate", TK_DELEGATE},
    {"delete", TK_DELETE},   {"try", TK_TRY},         {"catch", TK_CATCH},
    {"throw", TK_THROW},     {"clone", TK_CLONE},     {"yield", TK_YIELD},
    {"resume", TK_RESUME},   {"switch", TK_SWITCH},   {"case", TK_CASE},
    {"default", TK_DEFAULT}, {"this", TK_THIS},       {"parent", TK_PARENT},
    {"class", TK_CLASS},     {"extends", TK_EXTENDS}, {"constructor", TK_CONSTRUCTOR},
    {"instanceof", TK_INSTANCEOF}, {"vargc", TK_VARGC}, {"vargv", TK_VARGV},
    {"true", TK_TRUE},       {"false", TK_FALSE},     {"static", TK_STATIC},
    {"enum", TK_ENUM},       {"const", TK_CONST},
};

bool IsHexDigit(SQInteger c) { return isxdigit((int)c) != 0; }
bool IsDigit(SQInteger c) { return c >= '0' && c <= '9'; }
bool IsOctDigit(SQInteger c) { return c >= '0' && c <= '7'; }
bool IsAlpha(SQInteger c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

#define CUR_CHAR (_currdata)
#define NEXT() Next()

SQLexer::SQLexer(SQLEXREADFUNC rg, SQUserPointer up) : _readf(rg), _up(up) { Next(); }

void SQLexer::Next() {
  SQInteger t = _readf(_up);
  if (t > 255 || t < -128) Error("Invalid character");
  if (t != 0) {
    _currdata = t;
    _currentcolumn++;
    return;
  }
  _currdata = SQUIRREL_EOB;
  _reached_eof = true;
}

const SQChar* SQLexer::Tok2Str(SQInteger tok) const {
  for (const Keyword& k : kKeywords) {
    if (k.tok == tok) return k.name;
  }
  return nullptr;
}

void SQLexer::LexBlockComment() {
  for (;;) {
    switch (CUR_CHAR) {
      case '*':
        NEXT();
        if (CUR_CHAR == '/') {
          NEXT();
          return;
        }
        continue;
      case '\n':
        _currentline++;
        NEXT();
        continue;
      case SQUIRREL_EOB: Error("missing \"*/\" in comment");
      default: NEXT();
    }
  }
}

SQInteger SQLexer::Lex() {
  _lasttokenline = _currentline;
  while (CUR_CHAR != SQUIRREL_EOB) {
    switch (CUR_CHAR) {
      case '\t':
      case '\r':
      case ' ':
        NEXT();
        continue;
      case '\n':
        _currentline++;
        _prevtoken = _curtoken;
        _curtoken = '\n';
        NEXT();
        _currentcolumn = 1;
        continue;
      case '/':
        NEXT();
        switch (CUR_CHAR) {
          case '*':
            NEXT();
            LexBlockComment();
            continue;
          case '/':
            do {
              NEXT();
            } while (CUR_CHAR != '\n' && CUR_CHAR != SQUIRREL_EOB);
            continue;
          case '=': NEXT(); return Return(TK_DIVEQ);
          case '>': NEXT(); return Return(TK_ATTR_CLOSE);
          default: return Return('/');
        }
      case '=':
        NEXT();
        if (CUR_CHAR != '=') return Return('=');
        NEXT();
        return Return(TK_EQ);
      case '<':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_LE);
        } else if (CUR_CHAR == '-') {
          NEXT();
          return Return(TK_NEWSLOT);
        } else if (CUR_CHAR == '<') {
          NEXT();
          return Return(TK_SHIFTL);
        } else if (CUR_CHAR == '/') {
          NEXT();
          return Return(TK_ATTR_OPEN);
        }
        return Return('<');
      case '>':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_GE);
        } else if (CUR_CHAR == '>') {
          NEXT();
          if (CUR_CHAR == '>') {
            NEXT();
            return Return(TK_USHIFTR);
          }
          return Return(TK_SHIFTR);
        }
        return Return('>');
      case '!':
        NEXT();
        if (CUR_CHAR != '=') return Return('!');
        NEXT();
        return Return(TK_NE);
      case '@': {
        NEXT();
        if (CUR_CHAR != '"') Error("error parsing the string");
        SQInteger stype = ReadString('"', true);
        return Return(stype);
      }
      case '"':
      case '\'': {
        SQInteger stype = ReadString(CUR_CHAR, false);
        return Return(stype);
      }
      case '{':
      case '}':
      case '(':
      case ')':
      case '[':
      case ']':
      case ';':
      case ',':
      case '?':
      case '^':
      case '~': {
        SQInteger ret = CUR_CHAR;
        NEXT();
        return Return(ret);
      }
      case '.':
        NEXT();
        if (CUR_CHAR != '.') return Return('.');
        NEXT();
        if (CUR_CHAR != '.') Error("invalid token '..'");
        NEXT();
        return Return(TK_VARPARAMS);
      case '&':
        NEXT();
        if (CUR_CHAR != '&') return Return('&');
        NEXT();
        return Return(TK_AND);
      case '|':
        NEXT();
        if (CUR_CHAR != '|') return Return('|');
        NEXT();
        return Return(TK_OR);
      case ':':
        NEXT();
        if (CUR_CHAR != ':') return Return(':');
        NEXT();
        return Return(TK_DOUBLE_COLON);
      case '*':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_MULEQ);
        }
        return Return('*');
      case '%':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_MODEQ);
        }
        return Return('%');
      case '-':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_MINUSEQ);
        } else if (CUR_CHAR == '-') {
          NEXT();
          return Return(TK_MINUSMINUS);
        }
        return Return('-');
      case '+':
        NEXT();
        if (CUR_CHAR == '=') {
          NEXT();
          return Return(TK_PLUSEQ);
        } else if (CUR_CHAR == '+') {
          NEXT();
          return Return(TK_PLUSPLUS);
        }
        return Return('+');
      default: {
        if (IsDigit(CUR_CHAR)) return Return(ReadNumber());
        if (IsAlpha(CUR_CHAR) || CUR_CHAR == '_') return Return(ReadID());
        SQInteger c = CUR_CHAR;
        if (c >= 0 && iscntrl((int)c)) Error("unexpected character(control)");
        // Bytes of 0x80 and above belong only in strings and comments; as a
        // token they would read as the end of the source.
        if (c < 0) Error("unexpected character");
        NEXT();
        return Return(c);
      }
    }
  }
  return Return(SQUIRREL_EOB);
}

SQInteger SQLexer::ReadID() {
  _svalue.clear();
  do {
    _svalue.push_back((char)CUR_CHAR);
    NEXT();
  } while (IsAlpha(CUR_CHAR) || IsDigit(CUR_CHAR) || CUR_CHAR == '_');
  for (const Keyword& k : kKeywords) {
    if (_svalue == k.name) return k.tok;
  }
  return TK_IDENTIFIER;
}

SQInteger SQLexer::ReadString(SQInteger ndelim, bool verbatim) {
  _svalue.clear();
  NEXT();
  if (CUR_CHAR == SQUIRREL_EOB) Error("unfinished string");
  for (;;) {
    while (CUR_CHAR != ndelim) {
      switch (CUR_CHAR) {
        case SQUIRREL_EOB: Error("unfinished string");
        case '\n':
          if (!verbatim) Error("newline in a constant");
          _svalue.push_back((char)CUR_CHAR);
          NEXT();
          _currentline++;
          break;
        case '\\':
          if (verbatim) {
            _svalue.push_back('\\');
            NEXT();
          } else {
            NEXT();
            switch (CUR_CHAR) {
              case 'x': {
                NEXT();
                if (!IsHexDigit(CUR_CHAR)) Error("hexadecimal number expected");
                char temp[5];
                int n = 0;
                while (IsHexDigit(CUR_CHAR) && n < 4) {
                  temp[n++] = (char)CUR_CHAR;
                  NEXT();
                }
                temp[n] = 0;
                _svalue.push_back((char)strtoul(temp, nullptr, 16));
                break;
              }
              case 't': _svalue.push_back('\t'); NEXT(); break;
              case 'a': _svalue.push_back('\a'); NEXT(); break;
              case 'b': _svalue.push_back('\b'); NEXT(); break;
              case 'n': _svalue.push_back('\n'); NEXT(); break;
              case 'r': _svalue.push_back('\r'); NEXT(); break;
              case 'v': _svalue.push_back('\v'); NEXT(); break;
              case 'f': _svalue.push_back('\f'); NEXT(); break;
              case '0': _svalue.push_back('\0'); NEXT(); break;
              case '\\': _svalue.push_back('\\'); NEXT(); break;
              case '"': _svalue.push_back('"'); NEXT(); break;
              case '\'': _svalue.push_back('\''); NEXT(); break;
              default: Error("unrecognised escaper char");
            }
          }
          break;
        default:
          _svalue.push_back((char)CUR_CHAR);
          NEXT();
      }
    }
    NEXT();
    if (verbatim && CUR_CHAR == '"') {
      _svalue.push_back('"');
      NEXT();
    } else {
      break;
    }
  }
  if (ndelim == '\'') {
    if (_svalue.empty()) Error("empty constant");
    if (_svalue.size() > 1) Error("constant too long");
    _nvalue = (SQInteger)(signed char)_svalue[0];
    return TK_INTEGER;
  }
  return TK_STRING_LITERAL;
}

SQInteger SQLexer::ReadNumber() {
  enum NumberKind { kInt, kFloat, kHex, kOctal, kScientific };
  NumberKind kind = kInt;
  SQInteger firstchar = CUR_CHAR;
  std::string text;
  NEXT();
  if (firstchar == '0' && (toupper((int)CUR_CHAR) == 'X' || IsOctDigit(CUR_CHAR))) {
    if (IsOctDigit(CUR_CHAR)) {
      kind = kOctal;
      while (IsOctDigit(CUR_CHAR)) {
        text.push_back((char)CUR_CHAR);
        NEXT();
      }
      if (IsDigit(CUR_CHAR)) Error("invalid octal number");
    } else {
      NEXT();
      kind = kHex;
      while (IsHexDigit(CUR_CHAR)) {
        text.push_back((char)CUR_CHAR);
        NEXT();
      }
      if (text.size() > 8) Error("too many digits for an Hex number");
    }
  } else {
    text.push_back((char)firstchar);
    while (CUR_CHAR == '.' || IsDigit(CUR_CHAR) || toupper((int)CUR_CHAR) == 'E') {
      // Dots after the first are taken too; the conversion stops at the
      // second one, so `1.2.3` reads as 1.2.
      if (CUR_CHAR == '.' && kind == kInt) kind = kFloat;
      if (toupper((int)CUR_CHAR) == 'E') {
        if (kind != kFloat) Error("invalid numeric format");
        kind = kScientific;
        text.push_back((char)CUR_CHAR);
        NEXT();
        if (CUR_CHAR == '+' || CUR_CHAR == '-') {
          text.push_back((char)CUR_CHAR);
          NEXT();
        }
        if (!IsDigit(CUR_CHAR)) Error("exponent expected");
      }
      text.push_back((char)CUR_CHAR);
      NEXT();
    }
  }
  switch (kind) {
    case kScientific:
    case kFloat: _fvalue = (SQFloat)strtod(text.c_str(), nullptr); return TK_FLOAT;
    case kInt: {
      SQUnsignedInteger v = 0;
      for (char c : text) v = v * 10 + (SQUnsignedInteger)(c - '0');
      _nvalue = (SQInteger)v;
      return TK_INTEGER;
    }
    case kHex: {
      SQUnsignedInteger v = 0;
      for (char c : text) v = (v << 4) + (SQUnsignedInteger)(IsDigit(c) ? c - '0' : toupper(c) - 'A' + 10);
      _nvalue = (SQInteger)v;
      return TK_INTEGER;
    }
    case kOctal: {
      SQUnsignedInteger v = 0;
      for (char c : text) v = v * 8 + (SQUnsignedInteger)(c - '0');
      _nvalue = (SQInteger)v;
      return TK_INTEGER;
    }
  }
  return TK_INTEGER;
}

#undef CUR_CHAR
#undef NEXT
