// Free variables come only from the explicit list and are copied when the
// closure is made; other names resolve through `this`, then the root table.
local x = 10
local capture = function() : (x) { return x }
x = 20
print("captured by value " + capture() + "\n")

local outer = 5
local blind = function() { return outer }
try { blind() } catch (e) { print("outer local invisible: " + e + "\n") }

g <- "global"
local viaroot = function() { return g }
print("root fallback " + viaroot() + "\n")

local tmp = function() : (x) { x += 1; return x }
print("free var += changes a temporary " + tmp() + " " + tmp() + "\n")
try { compilestring("local y = 1; local f = function() : (y) { y = 2 }") } catch (e) { print("assign free var: " + e + "\n") }

function defaults(a, b = 2, c = "c") { return a + "," + b + "," + c }
print("defaults " + defaults(1) + " " + defaults(1, 5) + " " + defaults(1, 5, 9) + "\n")
try { defaults() } catch (e) { print("too few: " + e + "\n") }
try { defaults(1, 2, 3, 4) } catch (e) { print("too many: " + e + "\n") }

local n = 1
function snapdefault(v = n) { return v }
print("default evaluated at creation " + snapdefault() + "\n")

function varargs(a, ...) {
  local s = "a=" + a + " vargc=" + vargc
  for (local i = 0; i < vargc; i++) s += " " + vargv[i]
  return s
}
print(varargs(1) + "\n")
print(varargs(1, "x", 2.5) + "\n")
function badvarg(...) { return vargv[3] }
try { badvarg(1) } catch (e) { print("vargv: " + e + "\n") }
function novargs(a) { return vargv[0] }
try { novargs(1) } catch (e) { print("vargv without ...: " + e + "\n") }

// `this` rules: a global call passes the caller's this.
local obj = { name = "obj", who = function() { return name } }
name <- "root"
print("method this " + obj.who() + "\n")
local w = obj.who
print("local call this " + w() + "\n")
obj.callglobal <- function() { return whoami() }
function whoami() { return name }
print("global call keeps caller this " + obj.callglobal() + "\n")
print("::call root this " + ::whoami() + "\n")

// Recursion and tail calls.
function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
print("fact " + fact(10) + "\n")
function count(n, acc) { if (n == 0) return acc; return count(n - 1, acc + 1) }
print("tail calls " + count(200000, 0) + "\n")
// A running function outlives every reference to it that script code holds.
selfdrop <- function() { ::selfdrop = null; collectgarbage(); return "dropped itself, still ran" }
print(selfdrop() + "\n")
function tailtemp(n) {
  if (n == 0) return (function(k) { collectgarbage(); return "tail call into a temporary " + k })(1)
  return (function(k) { return tailtemp(k) })(n - 1)
}
print(tailtemp(3) + "\n")
local sorted = [3, 1, 2]
sorted.sort(function(a, b) { collectgarbage(); return a - b })
print("comparator in a temporary " + sorted[0] + sorted[1] + sorted[2] + "\n")

// call/pcall/acall/bindenv.
function show(a, b) { return name + ":" + a + b }
print(show.call({ name = "T" }, 1, 2) + " " + show.acall([{ name = "A" }, 3, 4]) + "\n")
local env = { name = "B" }
local bound = show.bindenv(env)
print("bound " + bound(5, 6) + "\n")
env = null
print("bound to a dead env " + bound(5, 6) + "\n")
print("getinfos " + show.getinfos().name + " " + show.getinfos().parameters.len() + "\n")
print("anonymous getinfos name " + function() {}.getinfos().name + "\n")
foreach (native in [print, array, assert]) {
  local infos = native.getinfos(), masks = " null"
  if (infos.typecheck) {
    masks = ""
    foreach (m in infos.typecheck) masks += " " + m
  }
  print("native " + infos.name + " paramscheck " + infos.paramscheck + " typecheck" + masks + "\n")
}
try { 5() } catch (e) { print(e + "\n") }
print("typeof " + typeof show + " " + typeof print + "\n")
