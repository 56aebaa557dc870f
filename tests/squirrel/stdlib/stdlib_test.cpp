// The standard libraries from script code: each function on its main paths
// and its errors, plus the C entry points and their stack discipline.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "squirrel/stdlib/std_vm.h"
#include "support/temp_folder.h"

namespace {

// Runs small scripts in a StdVm and compares what they print, or the error Run appends, with fixed
// text. ExpectCases walks a table of such pairs on one VM, so a global set earlier stays visible
// to later cases. The C entry points are called on the raw VM instead, with sq_gettop compared
// before and after to pin what they leave on the stack. StdIo adds a temporary folder for tests
// that need real files.
struct Case {
  const char* script;
  const char* expected;
};

void ExpectCases(StdVm& vm, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(vm.Run(c.script), c.expected) << c.script;
}

TEST(StdBlob, ReadsWritesAndSeeks) {
  StdVm vm;
  // The eight values take 4+2+2+1+1+4+8+4 = 26 bytes. seek returns 0 on success and -1 for a
  // target outside the blob, such as 5 in a blob of 4. The method swap2 turns the stored bytes
  // 4,3,2,1 into 3,4,1,2, and swap4 then reverses those to 2,1,4,3. The free function
  // swap2(0x1234) gives 0x123400 | 0x12 = 0x123412 = 1192978.
  ExpectCases(vm, {
    {R"sq(local b = blob(4); print(b.len() + " " + typeof b + " " + (b instanceof blob) + " " )sq"
     R"sq(+ (b instanceof stream)))sq",
     "4 blob true true"},
    {"local b = blob(); b.writen(0x12345678,'i'); b.writen(-2,'s'); b.writen(65535,'w'); b.writen(-1,'c');"
     "b.writen(255,'b'); b.writen(1.5,'f'); b.writen(2.25,'d'); b.writen(7,'l'); b.seek(0);"
     R"sq(print(b.len()+":"+b.readn('i')+","+b.readn('s')+","+b.readn('w')+","+b.readn('c')+","+b.readn('b')+",")sq"
     R"sq(+b.readn('f')+","+b.readn('d')+","+b.readn('l')))sq",
     "26:305419896,-2,65535,-1,255,1.5,2.25,7"},
    // Numbers are stored little-endian.
    {R"sq(local b = blob(); b.writen(0x01020304,'i'); print(b[0]+","+b[3]))sq", "4,1"},
    {R"sq(local b = blob(3); b[0]=200; b[2]=7; local s=""; foreach(i,x in b) s+=i+"="+x+" "; print(s))sq",
     "0=200 1=0 2=7 "},
    {R"sq(local b = blob(4); print(b.seek(2)+","+b.tell()+","+b.seek(1,'c')+","+b.seek(-1,'e')+","+b.tell()+",")sq"
     R"sq(+b.seek(5)+","+b.seek(-5,'c')))sq",
     "0,2,0,0,3,-1,-1"},
    {R"sq(local b = blob(1); print((b.eos()==null)+","); b.readn('b'); print(b.eos()+","+b.flush()))sq", "true,1,1"},
    // readblob clamps its count to the length and reads from the position.
    {R"sq(local b = blob(); b.writen(0x04030201)sq"
     R"sq(,'i'); b.seek(1); local c = b.readblob(10); print(c.len()+","+c[0]+","+c[2]))sq",
     "3,2,4"},
    {R"sq(local a = blob(); local b = blob(3); b[1] = 9; print(a.writeblob(b)+","+a.len()+","+a[1]))sq", "3,3,9"},
    // resize changes the capacity; the length only ever shrinks.
    {R"sq(local b = blob(4); b.resize(2); print(b.len()); b.resize(8); print(","+b.len()))sq", "2,2"},
    {R"sq(local b = blob(); b.writen(0x01020304,'i'); b.swap2(); print(b[0]+","+b[1]+","); b.swap4(); print(b[0]))sq",
     "3,4,2"},
    {R"sq(local a = blob(2); a[0]=1; local c = clone a; c[0]=5; print(a[0]+","+c[0]+","+c.len()))sq", "1,5,2"},
    {R"sq(print(castf2i(1.0)+","+casti2f(0x40000000)+","+swap4(0x01020304)+","+swap2(0x1234)+",")sq"
     R"sq(+swapfloat(swapfloat(1.5))))sq",
     "1065353216,2,67305985,1192978,1.5"},
  });
}

TEST(StdBlob, RefusesBadArguments) {
  StdVm vm;
  // Position 2 is a legal seek in a two-byte blob, so it is readblob that fails, with nothing
  // left. readn('i') fails because it needs 4 bytes and has 2. The regexp is an instance too,
  // which shows that writeblob checks for a blob and not just for an instance.
  ExpectCases(vm, {
    {"blob(-1)", "ERROR: cannot create blob with negative size"},
    {"blob(1).seek(0,'x')", "ERROR: invalid origin"},
    {"local b = blob(2); b.seek(2); b.readblob(1)", "ERROR: no data left to read"},
    {"blob(2).readn('i')", "ERROR: io error"},
    {"blob(4).readn('z')", "ERROR: invalid format"},
    {"blob(4).writen(1,'z')", "ERROR: invalid format"},
    {R"sq(blob(4).writeblob(regexp("a")))sq", "ERROR: invalid parameter"},
    {"blob(4).resize(-1)", "ERROR: resize failed"},
    {"blob(2)[2] = 1", "ERROR: the index '2' does not exist"},
    {"print(blob(2)[5])", "ERROR: the index '5' does not exist"},
  });
}

TEST(StdBlob, CEntryPointsKeepTheStack) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  SQInteger top = sq_gettop(v);
  // Pushes the blob and returns a pointer to its storage; the 77 written through p is read back
  // through sqstd_getblob, so both name the same bytes.
  auto* p = static_cast<unsigned char*>(sqstd_createblob(v, 5));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(sq_gettop(v), top + 1);
  p[4] = 77;
  SQUserPointer data = nullptr;
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_getblob(v, -1, &data)));
  EXPECT_EQ(static_cast<unsigned char*>(data)[4], 77);
  EXPECT_EQ(sqstd_getblobsize(v, -1), 5);
  sq_pop(v, 1);
  // A non-blob is refused, an instance of another stream class included.
  sq_pushinteger(v, 3);
  EXPECT_TRUE(SQ_FAILED(sqstd_getblob(v, -1, &data)));
  EXPECT_EQ(sqstd_getblobsize(v, -1), -1);
  sq_pop(v, 1);
  // SQFalse leaves ownership with the caller, so releasing the file object doesn't close stdout
  // under the test run.
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_createfile(v, stdout, SQFalse)));
  EXPECT_TRUE(SQ_FAILED(sqstd_getblob(v, -1, &data)));
  SQFILE file = nullptr;
  EXPECT_TRUE(SQ_SUCCEEDED(sqstd_getfile(v, -1, &file)));
  EXPECT_EQ(file, stdout);
  sq_pop(v, 1);
  EXPECT_EQ(sq_gettop(v), top);
}

class StdIo : public ::testing::Test {
 protected:
  TempFolder temp_{"talvorin-sqstd-io"};
  // Initialised from temp_, so it has to stay declared after it.
  std::filesystem::path dir_ = temp_.Path();

  std::string Write(const std::string& name, const std::string& bytes) { return temp_.Write(name, bytes).string(); }
};

TEST_F(StdIo, LoadsAndRunsScriptFiles) {
  StdVm vm;
  std::string plain = Write("plain.nut", "return x + 2");
  std::string utf8 = Write("utf8.nut", "\xEF\xBB\xBFreturn 1");
  // The length is given because the literal holds zero bytes that would end a plain C string: 2
  // bytes of byte-order mark and 8 characters of 2 bytes make 18. The literal is split before the
  // 7 because \07 would be read as one octal escape.
  std::string utf16 = Write("utf16.nut", std::string("\xFF\xFEr\0e\0t\0u\0r\0n\0 \0" "7\0", 18));
  std::string broken = Write("broken.nut", "return +");
  std::string utf8_wide = Write("utf8wide.nut", "\xEF\xBB\xBFreturn \"\xE3\x81\x82\"");
  std::string compiled = Write("compiled.cnut", "\xFA\xFA\x01\x02");
  // Stays in the root table for the cases below: run from there, plain.nut gives 40 + 2 = 42, and
  // run from a method of t, whose x is 1, it gives 3.
  vm.Run("x <- 40");
  // The c_str() pointers belong to temporary strings that live until the end of the full
  // expression, so they stay valid through this ExpectCases call but not beyond it.
  ExpectCases(vm, {
    {(R"sq(print(dofile(")sq" + plain + R"sq(")))sq").c_str(), "42"},
    {(R"sq(local f = loadfile(")sq" + plain + R"sq("); print(typeof f + " " + f()))sq").c_str(), "function 42"},
    // dofile runs the file with the caller's `this`.
    {("local t = {x = 1}\nt.f <- function() { return dofile(\"" + plain + "\") }\nprint(t.f())").c_str(), "3"},
    {(R"sq(print(dofile(")sq" + utf8 + R"sq(")))sq").c_str(), "1"},
    {(R"sq(print(dofile(")sq" + utf16 + R"sq(")))sq").c_str(), "7"},
    {(R"sq(loadfile(")sq" + dir_.string() + R"sq(/missing.nut"))sq").c_str(), "ERROR: cannot open the file"},
    {(R"sq(loadfile(")sq" + utf8_wide + R"sq("))sq").c_str(), "ERROR: non-ASCII character in a UTF-8 script"},
    {(R"sq(loadfile(")sq" + compiled + R"sq("))sq").c_str(), "ERROR: compiled script files are not supported"},
  });
  EXPECT_EQ(vm.Run(R"sq(loadfile(")sq" + broken + R"sq("))sq").rfind("ERROR: ", 0), 0u);
  // With its second argument set, a compile error also goes to the handler.
  std::string printed = vm.Run(R"sq(try { loadfile(")sq" + broken + R"sq(", true) } catch (e) {})sq");
  // The script's catch swallows the error, so Run adds no ERROR text and the output comes from the
  // compile-error handler alone, starting with the file path.
  EXPECT_EQ(printed.rfind(broken + " line = (1) column = (", 0), 0u) << printed;
}

TEST_F(StdIo, FilesOpenForReadingOnly) {
  StdVm vm;
  std::string abc = Write("abc.bin", "ABC");
  std::string q = R"sq(")sq" + abc + R"sq(")sq";
  // The bytes are 65, 66 and 67, so seek(1, 'b') leads to 66 and seek(-1, 'e') to 67. A file's
  // eos() is still null after readblob has taken all three, whereas a blob's turned to 1 once its
  // last byte was read.
  ExpectCases(vm, {
    {("local f = file(" + q + R"sq(, "rb"); print(typeof f + "," + f.len() + "," + f.readn('b') )sq"
                              R"sq(+ "," + f.tell()))sq").c_str(),
     "file,3,65,1"},
    {("local f = file(" + q + R"sq(, "r"); local b = f.readblob(100); print(b.len() + "," + b[2] )sq"
                              R"sq(+ "," + (f.eos() == null)))sq")
         .c_str(),
     "3,67,true"},
    {("local f = file(" + q + R"sq(, "r"); print(f.seek(1, 'b') + "," + f.readn('b') + "," + f.seek(-1, 'e') + ",")sq"
      "+ f.readn('b'))").c_str(),
     "0,66,0,67"},
    {("file(" + q + R"sq(, "w"))sq").c_str(), "ERROR: files can only be opened for reading"},
    {("file(" + q + R"sq(, "r+"))sq").c_str(), "ERROR: files can only be opened for reading"},
    {("file(" + q + R"sq(, "a"))sq").c_str(), "ERROR: files can only be opened for reading"},
    {(R"sq(file(")sq" + dir_.string() + R"sq(/none", "r"))sq").c_str(), "ERROR: cannot open file"},
    {("file(" + q + ")").c_str(), "ERROR: wrong parameter"},
    {("file(" + q + R"sq(, "r").writen(1, 'b'))sq").c_str(), "ERROR: io error"},
    {"print(typeof stdout + typeof stdin + typeof stderr)", "filefilefile"},
    {R"sq(print(("system" in getroottable()) + "," + ("remove" in getroottable()) + "," )sq"
     R"sq(+ ("rename" in getroottable())))sq",
     "false,false,false"},
  });
  // Read back outside the VM: a mode such as w empties a file as soon as it is opened, so the
  // refusal has to come before the open.
  std::ifstream in(abc, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "ABC");
}

TEST_F(StdIo, CEntryPointsKeepTheStack) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  std::string script = Write("s.nut", "return 5");
  std::string bad = Write("bad.nut", "return )");
  SQInteger top = sq_gettop(v);
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_loadfile(v, script.c_str(), SQFalse)));
  EXPECT_EQ(sq_gettop(v), top + 1);
  sq_pop(v, 1);
  // The table on top serves as `this` for sqstd_dofile, which leaves it in place: with a result
  // wanted the stack is at top + 2, without one or on failure at top + 1.
  sq_pushroottable(v);
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, script.c_str(), SQTrue, SQFalse)));
  SQInteger result = 0;
  sq_getinteger(v, -1, &result);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(sq_gettop(v), top + 2);
  sq_pop(v, 1);
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, script.c_str(), SQFalse, SQFalse)));
  EXPECT_EQ(sq_gettop(v), top + 1);
  EXPECT_TRUE(SQ_FAILED(sqstd_dofile(v, bad.c_str(), SQTrue, SQFalse)));
  EXPECT_TRUE(SQ_FAILED(sqstd_dofile(v, (dir_ / "none").c_str(), SQTrue, SQFalse)));
  EXPECT_EQ(sq_gettop(v), top + 1);
  sq_pop(v, 1);
  EXPECT_TRUE(SQ_FAILED(sqstd_loadfile(v, bad.c_str(), SQFalse)));
  EXPECT_EQ(sq_gettop(v), top);
}

TEST(StdMath, FunctionsAndConstants) {
  StdVm vm;
  // abs truncates to an integer, so -7.9 gives 7, while floor returns a float. The smallest 32-bit
  // integer has no positive counterpart, so abs returns it unchanged; it is written as
  // -2147483647-1 because 2147483648 alone doesn't fit. Error messages count parameters from 1
  // without `this`.
  ExpectCases(vm, {
    {R"sq(print(sqrt(16)+","+typeof floor(2.5)+","+floor(-2.5)+","+ceil(2.1)+","+abs(-7)+",")sq"
     R"sq(+typeof abs(-7.9)+abs(-7.9)))sq",
     "4,float,-3,3,7,integer7"},
    {R"sq(print(fabs(-1.5)+","+pow(2,10)+","+atan2(1,1)*4+","+exp(0)+","+log(1)+","+log10(1000)))sq",
     "1.5,1024,3.14159,1,0,3"},
    {R"sq(print(sin(0)+","+cos(0)+","+tan(0)+","+asin(1)*2+","+acos(1)+","+atan(0)))sq", "0,1,0,3.14159,0,0"},
    {R"sq(print(PI+","+RAND_MAX+","+typeof PI))sq", "3.14159,32767,float"},
    {"print(abs(-2147483647-1))", "-2147483648"},
    // The generator of Squirrel 2.2's C runtime, so seeded sequences match it.
    {R"sq(srand(1); print(rand()+","+rand()+","+rand()))sq", "41,18467,6334"},
    {"sqrt()", "ERROR: wrong number of parameters"},
    {"pow(1)", "ERROR: wrong number of parameters"},
    {R"sq(sqrt("4"))sq", "ERROR: parameter 1 has an invalid type 'string' ; expected: 'integer|float'"},
  });
}

TEST(StdSystem, EnvironmentClocksAndDates) {
  StdVm vm;
  ::setenv("TALVORIN_SQSTD_TEST", "yes", 1);
  // The 'u' asks for UTC, so the results don't depend on the machine's time zone. 1970 has 365
  // days, so 86400*365 reaches 1 January 1971, and 3661 adds an hour, a minute and a second. month
  // counts from 0, day from 1; wday moves from 4 to 5 because 365 is 52 weeks and a day.
  ExpectCases(vm, {
    {R"sq(print(getenv("TALVORIN_SQSTD_TEST") + "," + (getenv("TALVORIN_SQSTD_NONE") == null)))sq", "yes,true"},
    {R"sq(print(typeof time() + "," + typeof clock()))sq", "integer,float"},
    {R"sq(local d = date(0, 'u'); print(d.sec+","+d.min+","+d.hour+","+d.day+","+d.month+","+d.year)sq"
     R"sq(+","+d.wday+","+d.yday))sq",
     "0,0,0,1,0,1970,4,0"},
    {R"sq(local d = date(86400*365 + 3661, 'u'); print(d.year+","+d.month+","+d.day+","+d.hour+",")sq"
     R"sq(+d.min+","+d.sec+","+d.wday))sq",
     "1971,0,1,1,1,1,5"},
    {"print(date().year >= 2024)", "true"},
    {"getenv(1)", "ERROR: parameter 1 has an invalid type 'integer' ; expected: 'string'"},
  });
}

TEST(StdString, Format) {
  StdVm vm;
  // %5.2f pads 3.14 to five characters. Width is applied after the exponent has been widened:
  // 1.500000e+000 is 13 characters, so %14e adds one blank. Numbers are converted to what the
  // specifier wants, 3.9 to 3 and 2 to 2.000000, and arguments left over are ignored.
  ExpectCases(vm, {
    {R"sq(print(format("%d|%5.2f|%s|%x|%X|%o|%c|%%|%-4d|%04d|%)sq"
     R"sq(+d|%i", 42, 3.14159, "hi", 255, 255, 8, 65, 7, 7, 7, 9)))sq",
     "42| 3.14|hi|ff|FF|10|A|%|7   |0007|+7|9"},
    // Floats are single precision, printed through double.
    {R"sq(print(format("%.10f", 0.1)))sq", "0.1000000015"},
    // Exponents have three digits, as Squirrel 2.2's C runtime printed them.
    {R"sq(print(format("%e|%g|[%14e]|%.2E", 12345.0, 100000000.0, 1.5, 0.5)))sq",
     "1.234500e+004|1e+008|[ 1.500000e+000]|5.00E-001"},
    {R"sq(print(format("%d %f", 3.9, 2)))sq", "3 2.000000"},
    {R"sq(print(format("no args", 1, 2)))sq", "no args"},
  });
  // In C, %ld expects a long and * takes the width from an extra int argument; neither is accepted
  // here, nor is a lone %. Three-digit widths and precisions are refused too.
  ExpectCases(vm, {
    {R"sq(format("%d"))sq", "ERROR: not enough paramters for the given format string"},
    {R"sq(format("%s", 1))sq", "ERROR: string expected for the specified format"},
    {R"sq(format("%d", "x"))sq", "ERROR: integer expected for the specified format"},
    {R"sq(format("%f", null))sq", "ERROR: float expected for the specified format"},
    {R"sq(format("%123d", 1))sq", "ERROR: width format too long"},
    {R"sq(format("%.123f", 1))sq", "ERROR: precision format too long"},
    {R"sq(format("%ld", 1))sq", "ERROR: invalid format"},
    {R"sq(format("%*d", 1, 2))sq", "ERROR: invalid format"},
    {R"sq(format("%"))sq", "ERROR: invalid format"},
  });
}

TEST(StdString, FormatCEntryPoint) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  SQInteger top = sq_gettop(v);
  sq_pushstring(v, "<%s:%03d>", -1);
  sq_pushstring(v, "hp", -1);
  sq_pushinteger(v, 7);
  SQChar* out = nullptr;
  SQInteger len = 0;
  // top + 1 is the index of the format string, and its arguments are the values above it. They are
  // not popped, so three values remain until sq_settop.
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_format(v, top + 1, &len, &out)));
  EXPECT_EQ(std::string(out, len), "<hp:007>");
  EXPECT_EQ(sq_gettop(v), top + 3);
  sq_settop(v, top);
}

TEST(StdString, StripAndSplit) {
  StdVm vm;
  // The second argument of split is a set of characters, not one delimiter: with both comma and
  // blank in it, "b, c" yields b and c with no leading blank. An empty text gives no fields, but
  // an empty set is an error.
  ExpectCases(vm, {
    {R"sq(print("[" + strip("  a b \t\n") + "][" + lstrip("  a ") + "][" + rstrip("  a ") + "][" )sq"
     R"sq(+ strip(" ") + "]"))sq",
     "[a b][a ][  a][]"},
    // Runs of separators count as one and empty fields are dropped.
    {R"sq(local a = split("a,,b, c,", ", "); print(a.len() + ":" + a[0] + a[1] + a[2]))sq", "3:abc"},
    {R"sq(print(split("", ",").len() + "," + split(",,", ",").len() + "," + split("abc", ";")[0]))sq", "0,0,abc"},
    {R"sq(split("abc", ""))sq", "ERROR: empty separators string"},
    {"strip(1)", "ERROR: parameter 1 has an invalid type 'integer' ; expected: 'string'"},
  });
}

TEST(StdString, Regexp) {
  StdVm vm;
  // End offsets are one past the match, so 12-345 spans 3 to 9. A group that took no part reads
  // 0,0 here, where the C interface gives a null begin. The start may not pass the text's end, so
  // 4 is refused for abc.
  ExpectCases(vm, {
    {R"sq(local r = regexp(@"(\d+)-(\d+)"); local m = r.search("ab 12-345 x"); print(m.begin + "," + m.end + ",")sq"
     R"sq(+ r.subexpcount() + "," + typeof r))sq",
     "3,9,3,regexp"},
    {R"sq(local c = regexp(@"(\d+)-(\d+)").capture("ab 12-345 x"); print(c.len()+":"+c[1].begin+"-"+c[1].end+",")sq"
     R"sq(+c[2].begin+"-"+c[2].end))sq",
     "3:3-5,6-9"},
    // Offsets count from the start of the string, not from `start`.
    {R"sq(local m = regexp(@"\d-\d").search("1-2 3-4", 3); print(m.begin + "," + m.end))sq", "4,7"},
    {R"sq(local c = regexp("a(x)?b").capture("zab"); print(c[0].begin+","+c[1].begin+","+c[1].end))sq", "1,0,0"},
    {R"sq(local r = regexp(@"\w+"); print(r.match("abc") + "," + r.match("ab c")))sq", "true,false"},
    {R"sq(print((regexp("z").search("abc") == null) + "," + (regexp("z").capture("abc") == null)))sq", "true,true"},
    {R"sq(regexp("("))sq", "ERROR: expected ')'"},
    {R"sq(regexp("a").search("abc", 4))sq", "ERROR: invalid starting position"},
    {R"sq(regexp("a").search("abc", -1))sq", "ERROR: invalid starting position"},
  });
}

TEST(StdAux, RuntimeErrorsPrintTheCallStackAndLocals) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  const char* script =
      "function fail(x) {\n"
      "  local word = \"s\"\n"
      "  throw \"boom\"\n"
      "}\n"
      "fail(5)\n";
  ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, script, SQInteger(std::strlen(script)), "test", SQTrue)));
  sq_pushroottable(v);
  vm.ClearOutput();
  // The last argument SQTrue lets the error handler run; StdVm::Run passes SQFalse, which is why
  // its results hold no call stack.
  EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue)));
  sq_pop(v, 1);
  const std::string& out = vm.output();
  EXPECT_EQ(out.rfind("\nAN ERROR HAS OCCURED [boom]\n\nCALLSTACK\n*FUNCTION [fail()] test line [3]\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nLOCALS\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[x] 5\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[word] \"s\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[this] TABLE\n"), std::string::npos) << out;
}

TEST(StdAux, CompileErrorsPrintTheirPosition) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  SQInteger top = sq_gettop(v);
  vm.ClearOutput();
  // The first line is 12 characters with its line break and the second is 9, which makes the
  // length of 21.
  EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, "local a = 1\nlocal = 2", 21, "broken.nut", SQTrue)));
  EXPECT_EQ(vm.output().rfind("broken.nut line = (2) column = (", 0), 0u) << vm.output();
  EXPECT_EQ(sq_gettop(v), top);
}

TEST(StdAux, HandlersAreSilentWithoutAPrintFunction) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  sq_setprintfunc(v, nullptr);
  // The handlers stay installed and SQTrue invokes them, so both the compile and the run-time path
  // have to notice the missing print function before calling it.
  EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, "local = 2", 9, "x", SQTrue)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, "throw 1", 7, "x", SQTrue)));
  sq_pushroottable(v);
  EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue)));
  sq_pop(v, 1);
  sqstd_printcallstack(v);
  EXPECT_EQ(vm.output(), "");
}

TEST(StdLibs, RegisteringKeepsTheStackAndReusesClasses) {
  // A bare VM, because StdVm would already have registered the libraries once.
  HSQUIRRELVM v = sq_open(1024);
  // The register functions put their names into the table on top of the stack and leave it there,
  // so one push serves both rounds.
  sq_pushroottable(v);
  SQInteger top = sq_gettop(v);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_bloblib(v)));
    EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_iolib(v)));
    EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_systemlib(v)));
    EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_mathlib(v)));
    EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_stringlib(v)));
    EXPECT_EQ(sq_gettop(v), top);
  }
  // Blobs made before and after the second registration are of one class.
  const char* script = "return blob(1) instanceof ::blob";
  ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, script, SQInteger(std::strlen(script)), "t", SQFalse)));
  sq_pushroottable(v);
  ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse)));
  SQBool same = SQFalse;
  sq_getbool(v, -1, &same);
  EXPECT_TRUE(same);
  sq_close(v);
}

}  // namespace
