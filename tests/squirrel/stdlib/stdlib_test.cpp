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

namespace {

struct Case {
  const char* script;
  const char* expected;
};

void ExpectCases(StdVm& vm, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(vm.Run(c.script), c.expected) << c.script;
}

TEST(StdBlob, ReadsWritesAndSeeks) {
  StdVm vm;
  ExpectCases(vm, {
    {"local b = blob(4); print(b.len() + \" \" + typeof b + \" \" + (b instanceof blob) + \" \" + (b instanceof stream))",
     "4 blob true true"},
    {"local b = blob(); b.writen(0x12345678,'i'); b.writen(-2,'s'); b.writen(65535,'w'); b.writen(-1,'c');"
     "b.writen(255,'b'); b.writen(1.5,'f'); b.writen(2.25,'d'); b.writen(7,'l'); b.seek(0);"
     "print(b.len()+\":\"+b.readn('i')+\",\"+b.readn('s')+\",\"+b.readn('w')+\",\"+b.readn('c')+\",\"+b.readn('b')+\",\""
     "+b.readn('f')+\",\"+b.readn('d')+\",\"+b.readn('l'))",
     "26:305419896,-2,65535,-1,255,1.5,2.25,7"},
    // Numbers are stored little-endian.
    {"local b = blob(); b.writen(0x01020304,'i'); print(b[0]+\",\"+b[3])", "4,1"},
    {"local b = blob(3); b[0]=200; b[2]=7; local s=\"\"; foreach(i,x in b) s+=i+\"=\"+x+\" \"; print(s)",
     "0=200 1=0 2=7 "},
    {"local b = blob(4); print(b.seek(2)+\",\"+b.tell()+\",\"+b.seek(1,'c')+\",\"+b.seek(-1,'e')+\",\"+b.tell()+\",\""
     "+b.seek(5)+\",\"+b.seek(-5,'c'))",
     "0,2,0,0,3,-1,-1"},
    {"local b = blob(1); print((b.eos()==null)+\",\"); b.readn('b'); print(b.eos()+\",\"+b.flush())", "true,1,1"},
    // readblob clamps its count to the length and reads from the position.
    {"local b = blob(); b.writen(0x04030201,'i'); b.seek(1); local c = b.readblob(10); print(c.len()+\",\"+c[0]+\",\"+c[2])",
     "3,2,4"},
    {"local a = blob(); local b = blob(3); b[1] = 9; print(a.writeblob(b)+\",\"+a.len()+\",\"+a[1])", "3,3,9"},
    // resize changes the capacity; the length only ever shrinks.
    {"local b = blob(4); b.resize(2); print(b.len()); b.resize(8); print(\",\"+b.len())", "2,2"},
    {"local b = blob(); b.writen(0x01020304,'i'); b.swap2(); print(b[0]+\",\"+b[1]+\",\"); b.swap4(); print(b[0])",
     "3,4,2"},
    {"local a = blob(2); a[0]=1; local c = clone a; c[0]=5; print(a[0]+\",\"+c[0]+\",\"+c.len())", "1,5,2"},
    {"print(castf2i(1.0)+\",\"+casti2f(0x40000000)+\",\"+swap4(0x01020304)+\",\"+swap2(0x1234)+\",\"+swapfloat(swapfloat(1.5)))",
     "1065353216,2,67305985,1192978,1.5"},
  });
}

TEST(StdBlob, RefusesBadArguments) {
  StdVm vm;
  ExpectCases(vm, {
    {"blob(-1)", "ERROR: cannot create blob with negative size"},
    {"blob(1).seek(0,'x')", "ERROR: invalid origin"},
    {"local b = blob(2); b.seek(2); b.readblob(1)", "ERROR: no data left to read"},
    {"blob(2).readn('i')", "ERROR: io error"},
    {"blob(4).readn('z')", "ERROR: invalid format"},
    {"blob(4).writen(1,'z')", "ERROR: invalid format"},
    {"blob(4).writeblob(regexp(\"a\"))", "ERROR: invalid parameter"},
    {"blob(4).resize(-1)", "ERROR: resize failed"},
    {"blob(2)[2] = 1", "ERROR: the index '2' does not exist"},
    {"print(blob(2)[5])", "ERROR: the index '5' does not exist"},
  });
}

TEST(StdBlob, CEntryPointsKeepTheStack) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  SQInteger top = sq_gettop(v);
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
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("sqstd_io_" + std::to_string(::getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

TEST_F(StdIo, LoadsAndRunsScriptFiles) {
  StdVm vm;
  std::string plain = Write("plain.nut", "return x + 2");
  std::string utf8 = Write("utf8.nut", "\xEF\xBB\xBFreturn 1");
  std::string utf16 = Write("utf16.nut", std::string("\xFF\xFEr\0e\0t\0u\0r\0n\0 \0" "7\0", 18));
  std::string broken = Write("broken.nut", "return +");
  std::string utf8_wide = Write("utf8wide.nut", "\xEF\xBB\xBFreturn \"\xE3\x81\x82\"");
  std::string compiled = Write("compiled.cnut", "\xFA\xFA\x01\x02");
  vm.Run("x <- 40");
  ExpectCases(vm, {
    {("print(dofile(\"" + plain + "\"))").c_str(), "42"},
    {("local f = loadfile(\"" + plain + "\"); print(typeof f + \" \" + f())").c_str(), "function 42"},
    // dofile runs the file with the caller's `this`.
    {("local t = {x = 1}\nt.f <- function() { return dofile(\"" + plain + "\") }\nprint(t.f())").c_str(), "3"},
    {("print(dofile(\"" + utf8 + "\"))").c_str(), "1"},
    {("print(dofile(\"" + utf16 + "\"))").c_str(), "7"},
    {("loadfile(\"" + dir_.string() + "/missing.nut\")").c_str(), "ERROR: cannot open the file"},
    {("loadfile(\"" + utf8_wide + "\")").c_str(), "ERROR: non-ASCII character in a UTF-8 script"},
    {("loadfile(\"" + compiled + "\")").c_str(), "ERROR: compiled script files are not supported"},
  });
  EXPECT_EQ(vm.Run("loadfile(\"" + broken + "\")").rfind("ERROR: ", 0), 0u);
}

TEST_F(StdIo, FilesOpenForReadingOnly) {
  StdVm vm;
  std::string abc = Write("abc.bin", "ABC");
  std::string q = "\"" + abc + "\"";
  ExpectCases(vm, {
    {("local f = file(" + q + ", \"rb\"); print(typeof f + \",\" + f.len() + \",\" + f.readn('b') + \",\" + f.tell())").c_str(),
     "file,3,65,1"},
    {("local f = file(" + q + ", \"r\"); local b = f.readblob(100); print(b.len() + \",\" + b[2] + \",\" + (f.eos() == null))")
         .c_str(),
     "3,67,true"},
    {("local f = file(" + q + ", \"r\"); print(f.seek(1, 'b') + \",\" + f.readn('b') + \",\" + f.seek(-1, 'e') + \",\""
      "+ f.readn('b'))").c_str(),
     "0,66,0,67"},
    {("file(" + q + ", \"w\")").c_str(), "ERROR: files can only be opened for reading"},
    {("file(" + q + ", \"r+\")").c_str(), "ERROR: files can only be opened for reading"},
    {("file(" + q + ", \"a\")").c_str(), "ERROR: files can only be opened for reading"},
    {("file(\"" + dir_.string() + "/none\", \"r\")").c_str(), "ERROR: cannot open file"},
    {("file(" + q + ")").c_str(), "ERROR: wrong parameter"},
    {("file(" + q + ", \"r\").writen(1, 'b')").c_str(), "ERROR: io error"},
    {"print(typeof stdout + typeof stdin + typeof stderr)", "filefilefile"},
    {"print((\"system\" in getroottable()) + \",\" + (\"remove\" in getroottable()) + \",\" + (\"rename\" in getroottable()))",
     "false,false,false"},
  });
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
  ExpectCases(vm, {
    {"print(sqrt(16)+\",\"+typeof floor(2.5)+\",\"+floor(-2.5)+\",\"+ceil(2.1)+\",\"+abs(-7)+\",\"+typeof abs(-7.9)+abs(-7.9))",
     "4,float,-3,3,7,integer7"},
    {"print(fabs(-1.5)+\",\"+pow(2,10)+\",\"+atan2(1,1)*4+\",\"+exp(0)+\",\"+log(1)+\",\"+log10(1000))",
     "1.5,1024,3.14159,1,0,3"},
    {"print(sin(0)+\",\"+cos(0)+\",\"+tan(0)+\",\"+asin(1)*2+\",\"+acos(1)+\",\"+atan(0))", "0,1,0,3.14159,0,0"},
    {"print(PI+\",\"+RAND_MAX+\",\"+typeof PI)", "3.14159,32767,float"},
    {"print(abs(-2147483647-1))", "-2147483648"},
    // The generator of the original runtime, so seeded sequences match it.
    {"srand(1); print(rand()+\",\"+rand()+\",\"+rand())", "41,18467,6334"},
    {"sqrt()", "ERROR: wrong number of parameters"},
    {"pow(1)", "ERROR: wrong number of parameters"},
    {"sqrt(\"4\")", "ERROR: parameter 1 has an invalid type 'string' ; expected: 'integer|float'"},
  });
}

TEST(StdSystem, EnvironmentClocksAndDates) {
  StdVm vm;
  ::setenv("TALVORIN_SQSTD_TEST", "yes", 1);
  ExpectCases(vm, {
    {"print(getenv(\"TALVORIN_SQSTD_TEST\") + \",\" + (getenv(\"TALVORIN_SQSTD_NONE\") == null))", "yes,true"},
    {"print(typeof time() + \",\" + typeof clock())", "integer,float"},
    {"local d = date(0, 'u'); print(d.sec+\",\"+d.min+\",\"+d.hour+\",\"+d.day+\",\"+d.month+\",\"+d.year+\",\"+d.wday+\",\"+d.yday)",
     "0,0,0,1,0,1970,4,0"},
    {"local d = date(86400*365 + 3661, 'u'); print(d.year+\",\"+d.month+\",\"+d.day+\",\"+d.hour+\",\"+d.min+\",\"+d.sec+\",\"+d.wday)",
     "1971,0,1,1,1,1,5"},
    {"print(date().year >= 2024)", "true"},
    {"getenv(1)", "ERROR: parameter 1 has an invalid type 'integer' ; expected: 'string'"},
  });
}

TEST(StdString, Format) {
  StdVm vm;
  ExpectCases(vm, {
    {"print(format(\"%d|%5.2f|%s|%x|%X|%o|%c|%%|%-4d|%04d|%+d|%i\", 42, 3.14159, \"hi\", 255, 255, 8, 65, 7, 7, 7, 9))",
     "42| 3.14|hi|ff|FF|10|A|%|7   |0007|+7|9"},
    // Floats are single precision, printed through double.
    {"print(format(\"%.10f\", 0.1))", "0.1000000015"},
    // Exponents have three digits, as the original runtime printed them.
    {"print(format(\"%e|%g|[%14e]|%.2E\", 12345.0, 100000000.0, 1.5, 0.5))",
     "1.234500e+004|1e+008|[ 1.500000e+000]|5.00E-001"},
    {"print(format(\"%d %f\", 3.9, 2))", "3 2.000000"},
    {"print(format(\"no args\", 1, 2))", "no args"},
  });
  ExpectCases(vm, {
    {"format(\"%d\")", "ERROR: not enough paramters for the given format string"},
    {"format(\"%s\", 1)", "ERROR: string expected for the specified format"},
    {"format(\"%d\", \"x\")", "ERROR: integer expected for the specified format"},
    {"format(\"%f\", null)", "ERROR: float expected for the specified format"},
    {"format(\"%123d\", 1)", "ERROR: width format too long"},
    {"format(\"%.123f\", 1)", "ERROR: precision format too long"},
    {"format(\"%ld\", 1)", "ERROR: invalid format"},
    {"format(\"%*d\", 1, 2)", "ERROR: invalid format"},
    {"format(\"%\")", "ERROR: invalid format"},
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
  ASSERT_TRUE(SQ_SUCCEEDED(sqstd_format(v, top + 1, &len, &out)));
  EXPECT_EQ(std::string(out, len), "<hp:007>");
  EXPECT_EQ(sq_gettop(v), top + 3);
  sq_settop(v, top);
}

TEST(StdString, StripAndSplit) {
  StdVm vm;
  ExpectCases(vm, {
    {"print(\"[\" + strip(\"  a b \\t\\n\") + \"][\" + lstrip(\"  a \") + \"][\" + rstrip(\"  a \") + \"][\" + strip(\" \") + \"]\")",
     "[a b][a ][  a][]"},
    // Runs of separators count as one and empty fields are dropped.
    {"local a = split(\"a,,b, c,\", \", \"); print(a.len() + \":\" + a[0] + a[1] + a[2])", "3:abc"},
    {"print(split(\"\", \",\").len() + \",\" + split(\",,\", \",\").len() + \",\" + split(\"abc\", \";\")[0])", "0,0,abc"},
    {"split(\"abc\", \"\")", "ERROR: empty separators string"},
    {"strip(1)", "ERROR: parameter 1 has an invalid type 'integer' ; expected: 'string'"},
  });
}

TEST(StdString, Regexp) {
  StdVm vm;
  ExpectCases(vm, {
    {"local r = regexp(@\"(\\d+)-(\\d+)\"); local m = r.search(\"ab 12-345 x\"); print(m.begin + \",\" + m.end + \",\""
     "+ r.subexpcount() + \",\" + typeof r)",
     "3,9,3,regexp"},
    {"local c = regexp(@\"(\\d+)-(\\d+)\").capture(\"ab 12-345 x\"); print(c.len()+\":\"+c[1].begin+\"-\"+c[1].end+\",\""
     "+c[2].begin+\"-\"+c[2].end)",
     "3:3-5,6-9"},
    // Offsets count from the start of the string, not from `start`.
    {"local m = regexp(@\"\\d-\\d\").search(\"1-2 3-4\", 3); print(m.begin + \",\" + m.end)", "4,7"},
    {"local c = regexp(\"a(x)?b\").capture(\"zab\"); print(c[0].begin+\",\"+c[1].begin+\",\"+c[1].end)", "1,0,0"},
    {"local r = regexp(@\"\\w+\"); print(r.match(\"abc\") + \",\" + r.match(\"ab c\"))", "true,false"},
    {"print((regexp(\"z\").search(\"abc\") == null) + \",\" + (regexp(\"z\").capture(\"abc\") == null))", "true,true"},
    {"regexp(\"(\")", "ERROR: expected ')'"},
    {"regexp(\"a\").search(\"abc\", 4)", "ERROR: invalid starting position"},
    {"regexp(\"a\").search(\"abc\", -1)", "ERROR: invalid starting position"},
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
  EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, "local a = 1\nlocal = 2", 21, "broken.nut", SQTrue)));
  EXPECT_EQ(vm.output().rfind("broken.nut line = (2) column = (", 0), 0u) << vm.output();
  EXPECT_EQ(sq_gettop(v), top);
}

TEST(StdAux, HandlersAreSilentWithoutAPrintFunction) {
  StdVm vm;
  HSQUIRRELVM v = vm.vm();
  sq_setprintfunc(v, nullptr);
  EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, "local = 2", 9, "x", SQTrue)));
  ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, "throw 1", 7, "x", SQTrue)));
  sq_pushroottable(v);
  EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQTrue)));
  sq_pop(v, 1);
  sqstd_printcallstack(v);
  EXPECT_EQ(vm.output(), "");
}

TEST(StdLibs, RegisteringKeepsTheStackAndReusesClasses) {
  HSQUIRRELVM v = sq_open(1024);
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
