// Statement forms and the newline rules of the grammar.
ns <- { inner = {} }
function ns::inner::hello() { return "nested function statement" }
print(ns.inner.hello() + "\n")
class ns.Klass { function f() { return "class in a table slot" } }
print(ns.Klass().f() + "\n")
local n = 0
do { n++ } while (n < 5)
print("do-while " + n + "\n")
local s = ""
for (local i = 0, j = 10; i < j; i += 3, j -= 1) s += i + "/" + j + " "
print("for with commas " + s + "\n")
local w = 0
while (true) { if (++w > 3) break }
print("while/break " + w + "\n")
if (w == 4) print("if\n"); else print("else\n")
if (w == 5) print("not this\n")
else if (w == 4) print("else if\n")
else print("else\n")
{
  local scoped = 1
}
try { print(scoped) } catch (e) { print("block scope ends locals\n") }
switch ("b") { case "a": print("a\n"); break; case "b": print("string case\n"); break }
local counter = 0
local inc = function() { counter++ }
print("post ++ does not cross a newline: ")
local z = 5
z
++z
print(z + "\n")
local f = function(x) { return x * 2 }
local r = f
(21)
print("paren on a new line calls " + r + "\n")
foreach (src in ["local t = {}; t.x <- 1", "local t = [1]\nt\n[0]", "local a = 1\nlocal b = a +\n 2", "2 == 1 < 3"]) {
  try { compilestring(src)(); print("ok: " + src + "\n") } catch (e) { print("error: " + e + "\n") }
}
// The branch of an `if` without `else` ends its line, so nothing may follow
// it there except the `}` of the enclosing block.
foreach (c in [["brace, call", "if (1) { } x <- 1"], ["brace, semicolon, call", "if (1) { }; x <- 1"],
               ["call, semicolon, call", "if (1) x <- 1; x <- 2"], ["brace, newline", "if (1) { }\nx <- 1"],
               ["else, call", "if (1) { } else { } x <- 1"], ["block end", "function f() { if (1) { } }"],
               ["in a block", "{ if (1) x <- 1; x <- 2 }"]]) {
  try { compilestring(c[1]); print("if " + c[0] + ": compiles\n") } catch (e) { print("if " + c[0] + ": " + e + "\n") }
}
print(("a" in { a = 1 }) + " " + ("x" in [1, 2]) + " " + (1 in [1, 2]) + " " + (5 in "abc") + "\n")
local outerval = "o"
local mk = function() : (outerval) { return function() : (outerval) { return outerval + "!" } }
print("free var of a free var " + mk()() + "\n")
print("typeof " + typeof null + typeof 1 + typeof 1.0 + typeof true + typeof "" + typeof {} + typeof [] + "\n")
local gen = function() { yield 1 }
print(typeof gen() + " " + typeof newthread(gen) + " " + typeof (class {}) + " " + typeof getroottable().weakref() + "\n")
print("root this " + (this == getroottable()) + " version " + _version_ + " " + _intsize_ + _floatsize_ + _charsize_ + "\n")
print(type(1.5) + " " + ::type({}) + "\n")
print("dummy " + typeof dummy + " " + dummy() + "\n")
