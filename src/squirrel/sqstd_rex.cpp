// Regular expressions of the string library.
//
// Syntax: \ ^ . $ | (sub) (?:sub) [set] [^set], the quantifiers * + ? {n}
// {n,} {n,m} (greedy), the escapes \t \n \r \f \v and the classes \a \A
// (letters), \w \W (letters and digits), \s \S (space), \d \D (digits), \x \X
// (hex digits), \c \C (control), \p \P (punctuation), \l (lower case),
// \u (upper case), and the word boundaries \b \B.
//
// A pattern is parsed into a tree, then compiled into a small program that a
// backtracking matcher runs with its own stack (so long texts cannot
// overflow the C stack). Each (instruction, position) pair is tried at most
// once per search: captures do not influence what can match later, so a pair
// that failed once fails again. That bounds a search to program size times
// text length steps, whatever the pattern, and stops empty loops such as
// (a*)* from spinning.
#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "squirrel/sqstdlib.h"

namespace {

// Patterns larger than this are refused rather than compiled: counted
// repeats copy their body, so {n} nests multiply.
constexpr size_t kMaxProgram = 20000;
constexpr int kMaxNesting = 100;
constexpr int kMaxCount = 0xFFFF;
// The visited table of one search may use up to this many bits (32 MB).
constexpr size_t kMaxVisitedBits = size_t(256) << 20;

using CharSet = std::bitset<256>;

enum class NodeKind { Empty, Char, Any, Set, Bol, Eol, WordBoundary, NotWordBoundary, Group, Concat, Alt, Repeat };

struct Node {
  NodeKind kind = NodeKind::Empty;
  unsigned char ch = 0;
  int set = 0;       // Set: index into the class table
  int capture = -1;  // Group: sub-expression number, -1 when not capturing
  int min = 0;       // Repeat bounds; max -1 is unbounded
  int max = 0;
  std::vector<std::unique_ptr<Node>> children;
};

enum class Op : unsigned char { Char, Any, Set, Bol, Eol, WordBoundary, NotWordBoundary, Split, Jump, Save, Match };

struct Inst {
  Op op;
  unsigned char ch = 0;
  int x = 0;  // Set index, Save slot, or the preferred branch of Split and Jump
  int y = 0;  // the other branch of Split
};

bool IsWordChar(unsigned char c) { return std::isalnum(c) != 0; }

class Parser {
 public:
  Parser(const char* pattern, std::vector<CharSet>& sets) : p_(pattern), sets_(sets) {}

  std::unique_ptr<Node> Parse(int& groups, const char*& error) {
    std::unique_ptr<Node> root = Alternation(0);
    if (!error_ && *p_ != 0) Fail(*p_ == ')' ? "unbalanced ')'" : "unexpected character");
    groups = groups_;
    error = error_;
    return error_ ? nullptr : std::move(root);
  }

 private:
  const char* p_;
  std::vector<CharSet>& sets_;
  int groups_ = 1;  // sub-expression 0 is the whole match
  const char* error_ = nullptr;

  void Fail(const char* message) {
    if (!error_) error_ = message;
  }

  static std::unique_ptr<Node> Make(NodeKind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
  }

  std::unique_ptr<Node> Alternation(int depth) {
    if (depth > kMaxNesting) {
      Fail("expression nested too deeply");
      return Make(NodeKind::Empty);
    }
    auto alt = Make(NodeKind::Alt);
    alt->children.push_back(Sequence(depth));
    while (!error_ && *p_ == '|') {
      ++p_;
      alt->children.push_back(Sequence(depth));
    }
    if (alt->children.size() == 1) return std::move(alt->children[0]);
    return alt;
  }

  std::unique_ptr<Node> Sequence(int depth) {
    auto seq = Make(NodeKind::Concat);
    while (!error_ && *p_ != 0 && *p_ != '|' && *p_ != ')') {
      std::unique_ptr<Node> atom = Atom(depth);
      if (error_) break;
      seq->children.push_back(Quantified(std::move(atom)));
    }
    return seq;
  }

  std::unique_ptr<Node> Quantified(std::unique_ptr<Node> atom) {
    int min = 0, max = 0;
    switch (*p_) {
      case '*': min = 0, max = -1; break;
      case '+': min = 1, max = -1; break;
      case '?': min = 0, max = 1; break;
      case '{':
        if (!Counts(min, max)) return atom;
        break;
      default: return atom;
    }
    ++p_;
    if (*p_ == '*' || *p_ == '+' || *p_ == '?' || *p_ == '{') Fail("nothing to repeat");
    if (atom->kind == NodeKind::Bol || atom->kind == NodeKind::Eol || atom->kind == NodeKind::WordBoundary ||
        atom->kind == NodeKind::NotWordBoundary) {
      Fail("nothing to repeat");
    }
    auto rep = Make(NodeKind::Repeat);
    rep->min = min;
    rep->max = max;
    rep->children.push_back(std::move(atom));
    return rep;
  }

  // Reads {n}, {n,} or {n,m}, leaving p_ on the closing brace.
  bool Counts(int& min, int& max) {
    ++p_;
    if (!Number(min)) return false;
    max = min;
    if (*p_ == ',') {
      ++p_;
      max = -1;
      if (std::isdigit((unsigned char)*p_) && !Number(max)) return false;
    }
    if (*p_ != '}') {
      Fail("expected '}'");
      return false;
    }
    if (max != -1 && max < min) {
      Fail("invalid repeat count");
      return false;
    }
    return true;
  }

  bool Number(int& out) {
    if (!std::isdigit((unsigned char)*p_)) {
      Fail("expected number");
      return false;
    }
    long n = 0;
    while (std::isdigit((unsigned char)*p_)) {
      n = n * 10 + (*p_++ - '0');
      if (n > kMaxCount) {
        Fail("repeat count too large");
        return false;
      }
    }
    out = int(n);
    return true;
  }

  std::unique_ptr<Node> Atom(int depth) {
    char c = *p_++;
    switch (c) {
      case '(': {
        int capture = -1;
        if (p_[0] == '?' && p_[1] == ':') {
          p_ += 2;
        } else {
          capture = groups_++;
        }
        auto group = Make(NodeKind::Group);
        group->capture = capture;
        group->children.push_back(Alternation(depth + 1));
        if (*p_ != ')') {
          Fail("expected ')'");
        } else {
          ++p_;
        }
        return group;
      }
      case '[': return Bracket();
      case '.': return Make(NodeKind::Any);
      case '^': return Make(NodeKind::Bol);
      case '$': return Make(NodeKind::Eol);
      case '*':
      case '+':
      case '?': Fail("nothing to repeat"); return Make(NodeKind::Empty);
      case '\\': return Escape();
      default: {
        auto n = Make(NodeKind::Char);
        n->ch = (unsigned char)c;
        return n;
      }
    }
  }

  std::unique_ptr<Node> Escape() {
    char c = *p_;
    if (c == 0) {
      Fail("pattern ends with '\\'");
      return Make(NodeKind::Empty);
    }
    ++p_;
    if (c == 'b') return Make(NodeKind::WordBoundary);
    if (c == 'B') return Make(NodeKind::NotWordBoundary);
    CharSet set;
    if (ClassEscape(c, set)) {
      auto n = Make(NodeKind::Set);
      n->set = AddSet(set);
      return n;
    }
    auto n = Make(NodeKind::Char);
    n->ch = (unsigned char)LiteralEscape(c);
    return n;
  }

  int AddSet(const CharSet& set) {
    sets_.push_back(set);
    return int(sets_.size()) - 1;
  }

  // The escapes that stand for a single character; any other escaped
  // character stands for itself.
  static char LiteralEscape(char c) {
    switch (c) {
      case 't': return '\t';
      case 'n': return '\n';
      case 'r': return '\r';
      case 'f': return '\f';
      case 'v': return '\v';
      default: return c;
    }
  }

  // Fills `set` for a class escape (\d, \W ...); false when `c` is not one.
  // The upper-case letter is the complement, except \u (upper case).
  static bool ClassEscape(char c, CharSet& set) {
    char kind = c == 'u' ? 'u' : char(std::tolower((unsigned char)c));
    if (!std::strchr("awsdxcplu", kind) || c == 'L' || c == 'U') return false;
    bool negate = c != 'u' && std::isupper((unsigned char)c) != 0;
    for (int b = 0; b < 256; ++b) set[b] = ClassHas(kind, b) != negate;
    return true;
  }

  static bool ClassHas(char kind, int b) {
    switch (kind) {
      case 'a': return std::isalpha(b) != 0;
      case 'w': return std::isalnum(b) != 0;
      case 's': return std::isspace(b) != 0;
      case 'd': return std::isdigit(b) != 0;
      case 'x': return std::isxdigit(b) != 0;
      case 'c': return std::iscntrl(b) != 0;
      case 'p': return std::ispunct(b) != 0;
      case 'l': return std::islower(b) != 0;
      default: return std::isupper(b) != 0;
    }
  }

  std::unique_ptr<Node> Bracket() {
    bool negate = false;
    if (*p_ == '^') {
      negate = true;
      ++p_;
    }
    if (*p_ == ']') {
      Fail("empty class");
      return Make(NodeKind::Empty);
    }
    CharSet set;
    while (*p_ != ']') {
      if (*p_ == 0) {
        Fail("expected ']'");
        return Make(NodeKind::Empty);
      }
      unsigned char first = 0;
      if (*p_ == '\\') {
        ++p_;
        if (*p_ == 0) continue;
        CharSet cls;
        if (ClassEscape(*p_, cls)) {
          ++p_;
          set |= cls;
          continue;
        }
        first = (unsigned char)LiteralEscape(*p_++);
      } else {
        first = (unsigned char)*p_++;
      }
      unsigned char last = first;
      if (p_[0] == '-' && p_[1] != ']' && p_[1] != 0) {
        ++p_;
        last = (unsigned char)(*p_ == '\\' && p_[1] != 0 ? LiteralEscape(*++p_) : *p_);
        ++p_;
        if (last < first) {
          Fail("invalid range");
          return Make(NodeKind::Empty);
        }
      }
      for (int b = first; b <= last; ++b) set[b] = true;
    }
    ++p_;
    if (negate) set.flip();
    auto n = Make(NodeKind::Set);
    n->set = AddSet(set);
    return n;
  }
};

class Emitter {
 public:
  explicit Emitter(std::vector<Inst>& prog) : prog_(prog) {}

  bool Emit(const Node& n) {
    if (prog_.size() > kMaxProgram) return false;
    switch (n.kind) {
      case NodeKind::Empty: break;
      case NodeKind::Char: Add({Op::Char, n.ch}); break;
      case NodeKind::Any: Add({Op::Any}); break;
      case NodeKind::Set: Add({Op::Set, 0, n.set}); break;
      case NodeKind::Bol: Add({Op::Bol}); break;
      case NodeKind::Eol: Add({Op::Eol}); break;
      case NodeKind::WordBoundary: Add({Op::WordBoundary}); break;
      case NodeKind::NotWordBoundary: Add({Op::NotWordBoundary}); break;
      case NodeKind::Group:
        if (n.capture >= 0) Add({Op::Save, 0, 2 * n.capture});
        if (!Emit(*n.children[0])) return false;
        if (n.capture >= 0) Add({Op::Save, 0, 2 * n.capture + 1});
        break;
      case NodeKind::Concat:
        for (const auto& c : n.children) {
          if (!Emit(*c)) return false;
        }
        break;
      case NodeKind::Alt: return EmitAlternation(n);
      case NodeKind::Repeat: return EmitRepeat(n);
    }
    return prog_.size() <= kMaxProgram;
  }

 private:
  std::vector<Inst>& prog_;

  int Add(Inst i) {
    prog_.push_back(i);
    return int(prog_.size()) - 1;
  }
  int Here() const { return int(prog_.size()); }

  // split L1, next; L1: a; jump end; next: split L2, next2; ... last
  bool EmitAlternation(const Node& n) {
    std::vector<int> jumps;
    for (size_t i = 0; i + 1 < n.children.size(); ++i) {
      int split = Add({Op::Split});
      prog_[split].x = Here();
      if (!Emit(*n.children[i])) return false;
      jumps.push_back(Add({Op::Jump}));
      prog_[split].y = Here();
    }
    if (!Emit(*n.children.back())) return false;
    for (int j : jumps) prog_[j].x = Here();
    return true;
  }

  bool EmitRepeat(const Node& n) {
    const Node& body = *n.children[0];
    for (int i = 0; i < n.min; ++i) {
      if (!Emit(body)) return false;
    }
    if (n.max == -1) {
      int split = Add({Op::Split});
      prog_[split].x = Here();
      if (!Emit(body)) return false;
      Add({Op::Jump, 0, split});
      prog_[split].y = Here();
      return true;
    }
    std::vector<int> splits;
    for (int i = n.min; i < n.max; ++i) {
      int split = Add({Op::Split});
      prog_[split].x = Here();
      splits.push_back(split);
      if (!Emit(body)) return false;
    }
    for (int s : splits) prog_[s].y = Here();
    return true;
  }
};

}  // namespace

struct SQRex {
  std::vector<Inst> prog;
  std::vector<CharSet> sets;
  int groups = 1;
  bool anchored = false;          // the program starts with ^: only the first position can match
  std::vector<const char*> caps;  // 2 per sub-expression, from the last successful match

  bool Match(const char* begin, const char* end);
  bool Search(const char* begin, const char* end, const char** out_begin, const char** out_end);

 private:
  struct Frame {
    int pc;  // -1: restore capture `slot` to `sp`
    int slot;
    const char* sp;
  };
  std::vector<Frame> stack_;
  std::vector<uint64_t> visited_;
  size_t stride_ = 0;

  bool Visit(int pc, const char* sp, const char* bol) {
    size_t bit = size_t(pc) * stride_ + size_t(sp - bol);
    uint64_t& word = visited_[bit >> 6];
    uint64_t mask = uint64_t(1) << (bit & 63);
    if (word & mask) return false;
    word |= mask;
    return true;
  }

  bool Prepare(const char* begin, const char* end);
  bool Run(const char* bol, const char* eol, const char* start, bool whole);
  bool Step(const Inst& in, const char*& sp, const char* bol, const char* eol) const;
};

// Clears the visited table for a text; false when it would be too large.
bool SQRex::Prepare(const char* begin, const char* end) {
  stride_ = size_t(end - begin) + 1;
  size_t bits = prog.size() * stride_;
  if (bits > kMaxVisitedBits) return false;
  visited_.assign((bits + 63) / 64, 0);
  return true;
}

bool SQRex::Step(const Inst& in, const char*& sp, const char* bol, const char* eol) const {
  switch (in.op) {
    case Op::Char:
      if (sp == eol || (unsigned char)*sp != in.ch) return false;
      ++sp;
      return true;
    case Op::Any:
      if (sp == eol) return false;
      ++sp;
      return true;
    case Op::Set:
      if (sp == eol || !sets[in.x][(unsigned char)*sp]) return false;
      ++sp;
      return true;
    case Op::Bol: return sp == bol;
    case Op::Eol: return sp == eol;
    case Op::WordBoundary:
    case Op::NotWordBoundary: {
      bool before = sp > bol && IsWordChar((unsigned char)sp[-1]);
      bool after = sp < eol && IsWordChar((unsigned char)*sp);
      return (before != after) == (in.op == Op::WordBoundary);
    }
    default: return false;
  }
}

// Runs the program from `start`; `whole` demands that the match end at eol.
bool SQRex::Run(const char* bol, const char* eol, const char* start, bool whole) {
  std::fill(caps.begin(), caps.end(), nullptr);
  stack_.clear();
  stack_.push_back({0, 0, start});
  while (!stack_.empty()) {
    Frame f = stack_.back();
    stack_.pop_back();
    if (f.pc < 0) {
      caps[f.slot] = f.sp;
      continue;
    }
    int pc = f.pc;
    const char* sp = f.sp;
    for (;;) {
      if (!Visit(pc, sp, bol)) break;
      const Inst& in = prog[pc];
      if (in.op == Op::Match) {
        if (whole && sp != eol) break;
        caps[1] = sp;
        return true;
      }
      if (in.op == Op::Split) {
        stack_.push_back({in.y, 0, sp});
        pc = in.x;
      } else if (in.op == Op::Jump) {
        pc = in.x;
      } else if (in.op == Op::Save) {
        stack_.push_back({-1, in.x, caps[in.x]});
        caps[in.x] = sp;
        ++pc;
      } else if (Step(in, sp, bol, eol)) {
        ++pc;
      } else {
        break;
      }
    }
  }
  return false;
}

bool SQRex::Search(const char* begin, const char* end, const char** out_begin, const char** out_end) {
  if (!Prepare(begin, end)) return false;
  for (const char* start = begin; start <= end; ++start) {
    if (Run(begin, end, start, false)) {
      caps[0] = start;
      if (out_begin) *out_begin = caps[0];
      if (out_end) *out_end = caps[1];
      return true;
    }
    if (anchored) break;
  }
  return false;
}

bool SQRex::Match(const char* begin, const char* end) {
  if (!Prepare(begin, end) || !Run(begin, end, begin, true)) return false;
  caps[0] = begin;
  return true;
}

SQRex* sqstd_rex_compile(const SQChar* pattern, const SQChar** error) {
  auto exp = std::make_unique<SQRex>();
  const char* message = nullptr;
  std::unique_ptr<Node> root = Parser(pattern, exp->sets).Parse(exp->groups, message);
  if (root) {
    Emitter emitter(exp->prog);
    if (!emitter.Emit(*root)) message = "expression too big";
  }
  if (message) {
    if (error) *error = message;
    return nullptr;
  }
  exp->prog.push_back({Op::Match});
  exp->anchored = exp->prog[0].op == Op::Bol;
  exp->caps.assign(size_t(exp->groups) * 2, nullptr);
  return exp.release();
}

void sqstd_rex_free(SQRex* exp) { delete exp; }

SQBool sqstd_rex_match(SQRex* exp, const SQChar* text) {
  return exp->Match(text, text + std::strlen(text)) ? SQTrue : SQFalse;
}

SQBool sqstd_rex_search(SQRex* exp, const SQChar* text, const SQChar** out_begin, const SQChar** out_end) {
  return sqstd_rex_searchrange(exp, text, text + std::strlen(text), out_begin, out_end);
}

SQBool sqstd_rex_searchrange(SQRex* exp, const SQChar* text_begin, const SQChar* text_end, const SQChar** out_begin,
                             const SQChar** out_end) {
  return exp->Search(text_begin, text_end, out_begin, out_end) ? SQTrue : SQFalse;
}

SQInteger sqstd_rex_getsubexpcount(SQRex* exp) { return exp->groups; }

SQBool sqstd_rex_getsubexp(SQRex* exp, SQInteger n, SQRexMatch* subexp) {
  if (n < 0 || n >= exp->groups) return SQFalse;
  const char* b = exp->caps[size_t(n) * 2];
  const char* e = exp->caps[size_t(n) * 2 + 1];
  if (!b || !e) {
    subexp->begin = nullptr;
    subexp->len = 0;
  } else {
    subexp->begin = b;
    subexp->len = SQInteger(e - b);
  }
  return SQTrue;
}
