// The string library: format(), strip(), lstrip(), rstrip(), split() and the
// regexp class over the engine in sqstd_rex.cpp.
#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "squirrel/sqstd_util.h"
#include "squirrel/sqstdlib.h"

namespace {

// The string functions work directly on the VM's strings, while a regexp instance keeps a compiled
// SQRex in its user pointer, set by the constructor and freed by the release hook. search() and
// capture() share one routine, and capture() reads the positions that the search has just left in
// the SQRex. Formatting rebuilds each specifier from checked characters, hands it to snprintf with
// one stack argument and collects the text in a per-thread buffer.
constexpr const SQChar* kRegexpKey = "std_regexp";
// The address of this variable is the type tag, so its value does not matter; it just has to be an
// object of its own.
const int kRegexpTagAnchor = 0;
const SQUserPointer kRegexpTag = const_cast<int*>(&kRegexpTagAnchor);

// Squirrel 2.2's C runtime printed at least three exponent digits ("1e+006").
// Widens a two-digit exponent and, when the number was padded to a width,
// gives up one padding character so the width still holds.
void WidenExponent(std::string& s, size_t width) {
  size_t e = s.find_first_of("eE");
  if (e == std::string::npos) return;
  // Skips the letter and the sign: in "1.5e+06" the letter is at 3 and the digits start at 5.
  size_t digits = e + 2;
  size_t count = 0;
  while (digits + count < s.size() && std::isdigit((unsigned char)s[digits + count])) ++count;
  if (count != 2) return;
  s.insert(digits, 1, '0');
  // Without a width there is no padding to give back. With "%10.1e", 1.5 arrives as three spaces
  // and "1.5e+00"; the inserted zero makes eleven characters, so one space goes.
  if (s.size() <= width || width == 0) return;
  if (s.front() == ' ') {
    s.erase(0, 1);
  } else if (s.back() == ' ') {
    s.pop_back();
  } else {
    size_t first = s.find_first_not_of("+- ");
    // Zero padding sits after the sign. Requiring a digit after the zero keeps a lone integer
    // digit, so "0001.5e+000" loses a zero but "0.0e+000" does not.
    if (first != std::string::npos && s[first] == '0' && first + 1 < s.size() &&
        std::isdigit((unsigned char)s[first + 1])) {
      s.erase(first, 1);
    }
  }
}

template <typename T>
void AppendFormatted(std::string& out, const std::string& spec, T value) {
  // The first snprintf only measures. The buffer then gets one extra character for the terminator,
  // which the last resize cuts off again.
  int n = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (n <= 0) return;
  size_t at = out.size();
  out.resize(at + size_t(n) + 1);
  std::snprintf(out.data() + at, size_t(n) + 1, spec.c_str(), value);
  out.resize(at + size_t(n));
}

// Reads up to two digits of a width or precision into `spec`.
bool CopyDigits(const char*& p, std::string& spec) {
  int count = 0;
  while (std::isdigit((unsigned char)*p)) {
    // A third digit is refused, so widths and precisions stay at 99 or below. Having no digits at
    // all is accepted.
    if (++count > 2) return false;
    spec.push_back(*p++);
  }
  return true;
}

// sqstd_format returns a pointer into this buffer, so its output lasts only until the next call on
// the same thread.
thread_local std::string g_format_buffer;

SQInteger string_format(HSQUIRRELVM v) {
  SQChar* out = nullptr;
  SQInteger len = 0;
  if (SQ_FAILED(sqstd_format(v, 2, &len, &out))) return SQ_ERROR;
  sq_pushstring(v, out, len);
  return 1;
}

// isspace is undefined for negative values, which a plain char may hold, hence the cast.
bool IsSpace(char c) { return std::isspace((unsigned char)c) != 0; }

// Pushes the string at index 2 without the spaces at the chosen ends.
SQInteger Strip(HSQUIRRELVM v, bool left, bool right) {
  const SQChar* s = nullptr;
  sq_getstring(v, 2, &s);
  const SQChar* begin = s;
  // The end comes from the stored size, so embedded null characters do not cut the string. A
  // string of spaces shrinks to an empty one.
  const SQChar* end = s + sq_getsize(v, 2);
  while (left && begin < end && IsSpace(*begin)) ++begin;
  while (right && end > begin && IsSpace(end[-1])) --end;
  sq_pushstring(v, begin, SQInteger(end - begin));
  return 1;
}

SQInteger string_strip(HSQUIRRELVM v) { return Strip(v, true, true); }
SQInteger string_lstrip(HSQUIRRELVM v) { return Strip(v, true, false); }
SQInteger string_rstrip(HSQUIRRELVM v) { return Strip(v, false, true); }

// split(s, seps): the characters of `seps` each separate fields; runs of
// them count as one and empty fields are dropped.
SQInteger string_split(HSQUIRRELVM v) {
  const SQChar *s = nullptr, *seps = nullptr;
  sq_getstring(v, 2, &s);
  sq_getstring(v, 3, &seps);
  SQInteger nseps = sq_getsize(v, 3);
  if (nseps == 0) return sq_throwerror(v, "empty separators string");
  std::bitset<256> is_sep;
  for (SQInteger i = 0; i < nseps; ++i) is_sep[(unsigned char)seps[i]] = true;
  sq_newarray(v, 0);
  const SQChar* end = s + sq_getsize(v, 2);
  for (const SQChar* p = s; p < end;) {
    while (p < end && is_sep[(unsigned char)*p]) ++p;
    const SQChar* field = p;
    while (p < end && !is_sep[(unsigned char)*p]) ++p;
    // After a trailing separator both pointers stand at the end, so "a,b," gives two fields and no
    // empty third one.
    if (p > field) {
      sq_pushstring(v, field, SQInteger(p - field));
      // Appending pops the field, which leaves the array on top for the next round and for the
      // return.
      sq_arrayappend(v, -2);
    }
  }
  return 1;
}

SQRex* GetRex(HSQUIRRELVM v) {
  SQUserPointer p = nullptr;
  if (SQ_FAILED(sq_getinstanceup(v, 1, &p, kRegexpTag)) || !p) {
    sq_throwerror(v, "invalid type tag");
    return nullptr;
  }
  return static_cast<SQRex*>(p);
}

SQInteger ReleaseRex(SQUserPointer p, SQInteger) {
  sqstd_rex_free(static_cast<SQRex*>(p));
  return 1;
}

// Pushes {begin = b, end = e} with offsets from the start of `str`.
void PushMatch(HSQUIRRELVM v, const SQChar* str, const SQChar* b, const SQChar* e) {
  sq_newtable(v);
  sq_pushstring(v, "begin", -1);
  sq_pushinteger(v, SQInteger(b - str));
  sq_rawset(v, -3);
  sq_pushstring(v, "end", -1);
  // `end` is exclusive: finding "ab" in "xab" gives begin 1 and end 3.
  sq_pushinteger(v, SQInteger(e - str));
  sq_rawset(v, -3);
}

// Reads the text and the optional start offset of search() and capture().
bool SearchArgs(HSQUIRRELVM v, const SQChar*& str, SQInteger& start) {
  sq_getstring(v, 2, &str);
  start = 0;
  if (sq_gettop(v) >= 3) sq_getinteger(v, 3, &start);
  // A start equal to the length is allowed, since a pattern can match the empty text there. The
  // check must come before `str + start` is formed.
  if (start < 0 || start > SQInteger(std::strlen(str))) {
    sq_throwerror(v, "invalid starting position");
    return false;
  }
  return true;
}

SQInteger regexp_constructor(HSQUIRRELVM v) {
  const SQChar *pattern = nullptr, *error = nullptr;
  sq_getstring(v, 2, &pattern);
  SQRex* rex = sqstd_rex_compile(pattern, &error);
  // The instance is still untouched here, so a bad pattern leaves nothing to release.
  if (!rex) return sq_throwerror(v, error);
  // From here on the instance owns the program, and the hook set next frees it.
  sq_setinstanceup(v, 1, rex);
  sq_setreleasehook(v, 1, ReleaseRex);
  return 0;
}

// Pushes the array of every sub-expression's {begin, end}; a group that
// took no part reads as the empty range at 0.
void PushCaptures(HSQUIRRELVM v, SQRex* rex, const SQChar* str) {
  // The count includes the whole match as entry 0: "(a)(b)?" on "a" gives three entries, the last
  // one 0 to 0.
  SQInteger n = sqstd_rex_getsubexpcount(rex);
  sq_newarray(v, 0);
  for (SQInteger i = 0; i < n; ++i) {
    SQRexMatch m;
    sqstd_rex_getsubexp(rex, i, &m);
    const SQChar* b = m.begin ? m.begin : str;
    PushMatch(v, str, b, b + m.len);
    sq_arrayappend(v, -2);
  }
}

// search(s[, start]) and capture(s[, start]): null when nothing matches.
SQInteger Search(HSQUIRRELVM v, bool captures) {
  SQRex* self = GetRex(v);
  const SQChar* str = nullptr;
  SQInteger start = 0;
  if (!self || !SearchArgs(v, str, start)) return SQ_ERROR;
  const SQChar *b = nullptr, *e = nullptr;
  // The engine sees the text from `start` on, so ^ matches at that offset: "^b" on "ab" with start
  // 1 succeeds. The reported offsets still count from `str`.
  if (!sqstd_rex_search(self, str + start, &b, &e)) return 0;
  if (captures) {
    PushCaptures(v, self, str);
  } else {
    PushMatch(v, str, b, e);
  }
  return 1;
}

SQInteger regexp_search(HSQUIRRELVM v) { return Search(v, false); }
SQInteger regexp_capture(HSQUIRRELVM v) { return Search(v, true); }

// Unlike search(), the match must cover the whole text: "b" matches "b" but not "ab".
SQInteger regexp_match(HSQUIRRELVM v) {
  SQRex* self = GetRex(v);
  if (!self) return SQ_ERROR;
  const SQChar* str = nullptr;
  sq_getstring(v, 2, &str);
  sq_pushbool(v, sqstd_rex_match(self, str));
  return 1;
}

SQInteger regexp_subexpcount(HSQUIRRELVM v) {
  SQRex* self = GetRex(v);
  if (!self) return SQ_ERROR;
  sq_pushinteger(v, sqstd_rex_getsubexpcount(self));
  return 1;
}

SQInteger regexp__typeof(HSQUIRRELVM v) {
  sq_pushstring(v, "regexp", -1);
  return 1;
}

// The masks guarantee a string at index 2 wherever a method reads one, so the methods skip that
// check; -2 leaves the start offset optional.
const SQRegFunction kRegexpMethods[] = {
    {"constructor", regexp_constructor, 2, ".s"},
    {"search", regexp_search, -2, "xsn"},
    {"match", regexp_match, 2, "xs"},
    {"capture", regexp_capture, -2, "xsn"},
    {"subexpcount", regexp_subexpcount, 1, "x"},
    {"_typeof", regexp__typeof, 1, "x"},
    {nullptr, nullptr, 0, nullptr},
};

const SQRegFunction kStringFuncs[] = {
    {"format", string_format, -2, ".s"}, {"strip", string_strip, 2, ".s"},  {"lstrip", string_lstrip, 2, ".s"},
    {"rstrip", string_rstrip, 2, ".s"},  {"split", string_split, 3, ".ss"}, {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Takes arguments from the stack slots after the format string, one per specifier except %%, and
// ignores surplus ones. On failure the outputs are left unset and the error is raised.
SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output) {
  const SQChar* format = nullptr;
  if (SQ_FAILED(sq_getstring(v, nformatstringidx, &format))) return sq_throwerror(v, "format string expected");
  const SQChar* end = format + sq_getsize(v, nformatstringidx);
  SQInteger nparam = nformatstringidx;
  std::string& out = g_format_buffer;
  out.clear();
  for (const SQChar* p = format; p < end;) {
    if (*p != '%') {
      out.push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    // Only the flags, digits, dot and conversion letter accepted below enter `spec`, so a '*' or a
    // length modifier cannot make snprintf expect an argument that is not passed.
    std::string spec = "%";
    ++p;
    while (*p && std::strchr("-+ #0", *p)) spec.push_back(*p++);
    size_t width_at = spec.size();
    if (!CopyDigits(p, spec)) return sq_throwerror(v, "width format too long");
    // The empty case is tested first because stoi throws on it; two digits cannot overflow.
    size_t width = spec.size() > width_at ? size_t(std::stoi(spec.substr(width_at))) : 0;
    if (*p == '.') {
      spec.push_back(*p++);
      if (!CopyDigits(p, spec)) return sq_throwerror(v, "precision format too long");
    }
    char conv = *p++;
    // strchr also finds the terminating null, so a format that ends inside a specifier needs its
    // own test.
    if (!conv || !std::strchr("diouxXcfgGeEs", conv)) return sq_throwerror(v, "invalid format");
    spec.push_back(conv);
    // nparam starts at the format string's own slot, so the increment comes first: with the format
    // at 2, the first argument is at 3.
    if (++nparam > sq_gettop(v)) return sq_throwerror(v, "not enough paramters for the given format string");
    if (std::strchr("diouxXc", conv)) {
      SQInteger i = 0;
      if (SQ_FAILED(sq_getinteger(v, nparam, &i))) return sq_throwerror(v, "integer expected for the specified format");
      // The integer conversions read an int from the variable arguments, so a wider SQInteger must
      // be narrowed first.
      AppendFormatted(out, spec, int(i));
    } else if (conv == 's') {
      const SQChar* s = nullptr;
      if (SQ_FAILED(sq_getstring(v, nparam, &s))) return sq_throwerror(v, "string expected for the specified format");
      AppendFormatted(out, spec, s);
    } else {
      SQFloat f = 0;
      if (SQ_FAILED(sq_getfloat(v, nparam, &f))) return sq_throwerror(v, "float expected for the specified format");
      std::string number;
      AppendFormatted(number, spec, double(f));
      // The number is formatted on its own, so that WidenExponent cannot mistake an 'e' in earlier
      // text for an exponent.
      if (conv != 'f') WidenExponent(number, width);
      out += number;
    }
  }
  *outlen = SQInteger(out.size());
  *output = out.data();
  return SQ_OK;
}

SQRESULT sqstd_register_stringlib(HSQUIRRELVM v) {
  sqstd_registerfuncs(v, kStringFuncs);
  // The null stands where a base class key would go, so regexp derives from nothing.
  return sqstd_declareclass(v, "regexp", kRegexpKey, kRegexpTag, nullptr, kRegexpMethods);
}
