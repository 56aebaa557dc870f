// Bytecode: register machine, one 8-byte instruction per operation.
// `a` is usually the destination register, `b` and `c` operand registers and
// `arg` a 32-bit immediate (literal index, jump offset or small constant).
#pragma once

#include <cstdint>

// The opcodes, in order, with what each does. The list is expanded into
// the enum below and into the interpreter's dispatch table.
#define SQ_OPCODE_LIST(X) \
  X(LOAD)          /* a = literal[arg] */ \
  X(LOADINT)       /* a = arg */ \
  X(LOADFLOAT)     /* a = float bits in arg */ \
  X(LOADNULLS)     /* a .. a+arg-1 = null */ \
  X(LOADBOOL)      /* a = arg != 0 */ \
  X(LOADROOT)      /* a = root table */ \
  X(MOVE)          /* a = b */ \
  X(GETK)          /* a = b[literal[arg]]; c = 1 falls back to the root table */ \
  X(GET)           /* a = b[c]; arg = 1 falls back to the root table */ \
  X(SET)           /* b[c] = reg(arg); a (if not 0xFF) = value; fallback when b is `this` */ \
  X(SETK)          /* b[literal[arg]] = c; a (if not 0xFF) = value; fallback when b is `this` */ \
  X(NEWSLOT)       /* b[c] <- reg(arg); a (if not 0xFF) = value */ \
  X(NEWMEMBER)     /* class a: b <- c, arg = attributes register | static << 8 */ \
  X(DELETE)        /* a = delete b[c] */ \
  X(PREPCALL)      /* a = b[c] (callee), a+1 = `this` for the call */ \
  X(PREPCALLK)     /* as PREPCALL with key literal[arg] */ \
  X(CALL)          /* a = call b with c arguments starting at b+1 */ \
  X(TAILCALL)      /* return call b with c arguments */ \
  X(RETURN)        /* return a (0xFF: null) */ \
  X(YIELD)         /* yield a (0xFF: null) */ \
  X(RESUME)        /* a = resume b */ \
  X(ADD)           /* a = b op c */ \
  X(SUB) \
  X(MUL) \
  X(DIV) \
  X(MOD) \
  X(ADDI)          /* a = b + arg */ \
  X(SUBI)          /* a = b - arg */ \
  X(BITW)          /* a = b op c, op in arg */ \
  X(EQ)            /* a = b == c */ \
  X(NE) \
  X(CMP)           /* a = b cmp c, cmp in arg */ \
  X(EXISTS)        /* a = b in c */ \
  X(INSTANCEOF)    /* a = b instanceof c */ \
  X(AND)           /* if b is false: a = b, jump arg */ \
  X(OR)            /* if b is true: a = b, jump arg */ \
  X(NOT) \
  X(NEG) \
  X(BWNOT) \
  X(TYPEOF) \
  X(CLONE) \
  X(JMP)           /* jump arg */ \
  X(JZ)            /* if a is false jump arg */ \
  X(JNZ)           /* if a is true jump arg */ \
  X(JCMP)          /* if !(a cmp b) jump arg, cmp in c */ \
  X(JCMPI)         /* if !(a cmp b) jump arg, b a signed 8-bit integer, cmp in c */ \
  X(FORSTEP)       /* local a += c >> 2 (signed), then as JCMP with cmp in c & 3 */ \
  X(FORSTEPI)      /* as FORSTEP, comparing with the integer b as JCMPI does */ \
  X(INCL)          /* local a += arg */ \
  X(PINCL)         /* a = local b; local b += arg */ \
  X(INC)           /* b[c] += arg, a = new value */ \
  X(PINC)          /* a = b[c]; b[c] += arg */ \
  X(COMPARITH)     /* a = (b[c] op= reg(arg & 0xFFFF)), op in arg >> 16 */ \
  X(COMPARITHK)    /* a = (b[literal[arg & 0xFFFFFF]] op= c), op in arg >> 24 */ \
  X(NEWTABLE)      /* a = {} sized for arg slots */ \
  X(NEWARRAY)      /* a = [] with room for arg items */ \
  X(APPENDARRAY)   /* array a append b */ \
  X(CLOSURE)       /* a = closure of function arg */ \
  X(GETOUTER)      /* a = free variable arg */ \
  X(CLASS)         /* a = class, base b (0xFF none), attributes c (0xFF none) */ \
  X(FOREACH)       /* container a, key b, value b+1, iterator b+2; jump arg at the end */ \
  X(PUSHTRAP)      /* handler at jump arg, exception into a */ \
  X(POPTRAP)       /* pop arg traps */ \
  X(THROW)         /* throw a */ \
  X(DELEGATE)      /* a = (b's delegate = c), yields b */ \
  X(GETPARENT)     /* a = b.parent */ \
  X(VARGC)         /* a = vargc */ \
  X(GETVARGV)      /* a = vargv[b] */ \
  X(LINE)          /* a new source line arg starts (debug info only) */

enum SQOpcode : uint8_t {
#define SQ_OPCODE_ENUM(name) OP_##name,
  SQ_OPCODE_LIST(SQ_OPCODE_ENUM)
#undef SQ_OPCODE_ENUM
  OP_LAST
};

enum SQBitwiseOp { BW_AND, BW_OR, BW_XOR, BW_SHIFTL, BW_SHIFTR, BW_USHIFTR };
enum SQCmpOp { CMP_G, CMP_GE, CMP_L, CMP_LE };

// Whether comparison `op` holds for operands whose order is `order`
// (negative, zero or positive, like a - b).
constexpr bool sq_cmpholds(int op, int order) {
  switch (op) {
    case CMP_G: return order > 0;
    case CMP_GE: return order >= 0;
    case CMP_L: return order < 0;
    default: return order <= 0;
  }
}

// Compare opcodes compute one ordering of the operands, so "not a > b" is
// exactly "a <= b" and a condition can be turned around without changing
// what it calls or raises.
constexpr int sq_negatecmp(int op) {
  return op == CMP_G ? CMP_LE : op == CMP_GE ? CMP_L : op == CMP_L ? CMP_GE : CMP_G;
}

// The steps a FORSTEP instruction holds beside its comparison.
constexpr int kMinForStep = -32;
constexpr int kMaxForStep = 31;

// Literal indices that fit beside an operator in one 32-bit argument.
constexpr int32_t kMaxPackedLiteral = 0xFFFFFF;

struct SQInstruction {
  int32_t arg;
  uint8_t op;
  uint8_t a;
  uint8_t b;
  uint8_t c;
};

constexpr uint8_t kNoReg = 0xFF;
