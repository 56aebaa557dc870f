// Bytecode: register machine, one 8-byte instruction per operation.
// `a` is usually the destination register, `b` and `c` operand registers and
// `arg` a 32-bit immediate (literal index, jump offset or small constant).
#pragma once

#include <cstdint>

enum SQOpcode : uint8_t {
  OP_LOAD,        // a = literal[arg]
  OP_LOADINT,     // a = arg
  OP_LOADFLOAT,   // a = float bits in arg
  OP_LOADNULLS,   // a .. a+arg-1 = null
  OP_LOADBOOL,    // a = arg != 0
  OP_LOADROOT,    // a = root table
  OP_MOVE,        // a = b
  OP_GETK,        // a = b[literal[arg]]; c = 1 falls back to the root table
  OP_GET,         // a = b[c]; arg = 1 falls back to the root table
  OP_SET,         // b[c] = reg(arg); a (if not 0xFF) = value; fallback when b is `this`
  OP_NEWSLOT,     // b[c] <- reg(arg); a (if not 0xFF) = value
  OP_NEWMEMBER,   // class a: b <- c, arg = attributes register | static << 8
  OP_DELETE,      // a = delete b[c]
  OP_PREPCALL,    // a = b[c] (callee), a+1 = `this` for the call
  OP_PREPCALLK,   // as PREPCALL with key literal[arg]
  OP_CALL,        // a = call b with c arguments starting at b+1
  OP_TAILCALL,    // return call b with c arguments
  OP_RETURN,      // return a (0xFF: null)
  OP_YIELD,       // yield a (0xFF: null)
  OP_RESUME,      // a = resume b
  OP_ADD,         // a = b op c
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_MOD,
  OP_BITW,        // a = b op c, op in arg
  OP_EQ,          // a = b == c
  OP_NE,
  OP_CMP,         // a = b cmp c, cmp in arg
  OP_EXISTS,      // a = b in c
  OP_INSTANCEOF,  // a = b instanceof c
  OP_AND,         // if b is false: a = b, jump arg
  OP_OR,          // if b is true: a = b, jump arg
  OP_NOT,
  OP_NEG,
  OP_BWNOT,
  OP_TYPEOF,
  OP_CLONE,
  OP_JMP,         // jump arg
  OP_JZ,          // if a is false jump arg
  OP_JCMP,        // if !(a cmp b) jump arg, cmp in c
  OP_INCL,        // local a += arg
  OP_PINCL,       // a = local b; local b += arg
  OP_INC,         // b[c] += arg, a = new value
  OP_PINC,        // a = b[c]; b[c] += arg
  OP_COMPARITH,   // a = (b[c] op= reg(arg & 0xFFFF)), op in arg >> 16
  OP_NEWTABLE,    // a = {} sized for arg slots
  OP_NEWARRAY,    // a = [] with room for arg items
  OP_APPENDARRAY, // array a append b
  OP_CLOSURE,     // a = closure of function arg
  OP_GETOUTER,    // a = free variable arg
  OP_CLASS,       // a = class, base b (0xFF none), attributes c (0xFF none)
  OP_FOREACH,     // container a, key b, value b+1, iterator b+2; jump arg at the end
  OP_PUSHTRAP,    // handler at jump arg, exception into a
  OP_POPTRAP,     // pop arg traps
  OP_THROW,       // throw a
  OP_DELEGATE,    // a = (b's delegate = c), yields b
  OP_GETPARENT,   // a = b.parent
  OP_VARGC,       // a = vargc
  OP_GETVARGV,    // a = vargv[b]
  OP_LINE,        // a new source line arg starts (debug info only)
  OP_LAST
};

enum SQBitwiseOp { BW_AND, BW_OR, BW_XOR, BW_SHIFTL, BW_SHIFTR, BW_USHIFTR };
enum SQCmpOp { CMP_G, CMP_GE, CMP_L, CMP_LE };

struct SQInstruction {
  int32_t arg;
  uint8_t op;
  uint8_t a;
  uint8_t b;
  uint8_t c;
};

constexpr uint8_t kNoReg = 0xFF;
