/* block comment
   over lines */
// line comment
print("octal " + 017 + " dec " + 08 + " hex " + 0x1F + "\n")
print("char " + 'a' + " " + '\n' + " " + '\xE3' + "\n")
print("escapes [" + "tab\there" + "] [" + "\x4142" + "] [" + "q\"q" + "]\n")
print(@"verbatim ""quoted"" \n no escape" + "\n")
print(@"two
lines" + "\n")
print("len with nul " + "a\0b".len() + "\n")
print("float " + 1.5 + " " + 1.e2 + " " + 2.5e-3 + "\n")
print("extra dots end the number " + 1.2.3 + " " + 10.25.1 + " " + 7..5 + "\n")
local f = function(a, b) { return a - b }
print("no commas " + f(5 2) + "\n")
local t = { a = 1 b = 2 }
print("table no commas " + t.a + t.b + "\n")
local arr = [1 2 3]
print("array no commas " + arr.len() + "\n")
local base = 1, __LINE__ = 7, rawcall = 3
print("ordinary names " + base + __LINE__ + rawcall + "\n")

foreach (src in [
  "local x = 1e5",
  "local x = 1e6",
  "local x = 078",
  "local x = 0x123456789",
  "local s = \"abc",
  "local s = \"a\\qb\"",
  "local c = ''",
  "local c = 'ab'",
  "local a = 1 local b = 2",
  "/* unterminated",
  "local x = .5",
  "# comment",
  "local function f() {}",
  "local x = 2 <=> 1",
  "x <- @(a) a",
  "x <- 1 \xE3",
]) {
  try {
    compilestring(src)
    print(src + " : compiles\n")
  } catch (e) {
    print(src + " : " + e + "\n")
  }
}
