// Runaway scripts end in script errors, never in a crash.
function down(n) { return 1 + down(n + 1) }
try { down(0) } catch (e) { print("script recursion: " + e + "\n") }
function viaNative(n) { return 1 + viaNative.call(this, n + 1) }
try { viaNative(0) } catch (e) { print("native recursion: " + e + "\n") }
local meta = {}
meta._get <- function(k) { return this[k] }
local m = delegate meta : {}
try { m.loop } catch (e) { print("metamethod recursion: " + e + "\n") }

local parts = []
for (local i = 0; i < 30000; i++) parts.append(i)
local src = "return ["
foreach (p in parts) src += p + ","
src += "]"
print("huge array literal " + compilestring(src)().len() + "\n")
local big = "abcdefgh"
for (local i = 0; i < 17; i++) big += big
print("huge string literal " + compilestring("return \"" + big + "\"")().len() + "\n")
local nested = ""
for (local i = 0; i < 5000; i++) nested += "("
try { compilestring("return " + nested + "1") } catch (e) { print("deep nesting: " + e + "\n") }
local manylocals = ""
for (local i = 0; i < 300; i++) manylocals += "local v" + i + " = " + i + "\n"
try { compilestring(manylocals) } catch (e) { print("too many locals: " + e + "\n") }
local chain = null
for (local i = 0; i < 200000; i++) chain = { next = chain }
chain = null
print("long chain released\n")
local rev = []
for (local i = 3000; i > 0; i--) rev.append(i)
rev.sort(function(a, b) { return a - b })
print("reverse-sorted sort " + rev[0] + ".." + rev[2999] + "\n")
try { array(2000000000) } catch (e) { print("array: " + e + "\n") }
try { [].resize(2000000000) } catch (e) { print("resize: " + e + "\n") }
local s = "x"
try { while (true) s += s } catch (e) { print("string: " + e + " at " + s.len() + "\n") }
local chain = "local x = 299\nlocal r = 0\n"
for (local i = 0; i < 300; i++) chain += (i ? "else " : "") + "if (x == " + i + ") r = " + i + "\n"
print("long else-if chain compiles " + compilestring(chain + "return r")() + "\n")
