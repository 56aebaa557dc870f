// Tables: slots, delegation, iteration order of Squirrel 2.2's hash layout.
local t = { a = 1, b = 2, c = 3 }
t.d <- 4
t[10] <- "ten"
t[1.5] <- "float"
local keys = ""
foreach (k, v in t) keys += k + "=" + v + " "
print(keys + "\n")
print("len " + t.len() + " in " + ("a" in t) + " " + ("z" in t) + "\n")
try { t.zz = 1 } catch (e) { print("assign missing: " + e + "\n") }
foreach (target in [5, 1.5, "str", null, true]) {
  try { target.zz = 1 } catch (e) { print("assign on " + typeof target + ": " + e + "\n") }
}
print("delete returns " + delete t.a + ", left " + t.len() + "\n")
try { delete t.nope } catch (e) { print("delete missing: " + e + "\n") }
local order = {}
foreach (w in ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"]) order[w] <- w.len()
local s = ""
foreach (k, v in order) s += k + " "
print(s + "\n")
local nums = {}
for (local i = 0; i < 12; i++) nums[i * 7] <- i
s = ""
foreach (k, v in nums) s += k + " "
print(s + "\n")

// Delegates.
local base = { greet = function() { return "hi from " + name }, shared = 1 }
local obj = delegate base : { name = "obj" }
print(obj.greet() + " parent is base " + (obj.parent == base) + "\n")
obj.shared = 5
print("write through to delegate " + base.shared + " own " + obj.rawin("shared") + "\n")
print("in follows delegates " + ("greet" in obj) + " rawin " + obj.rawin("greet") + "\n")
local meta = { _get = function(k) { return "got " + k }, _newslot = function(k, v) { ::print("newslot " + k + "\n") } }
local m = delegate meta : {}
print(m.anything + "\n")
m.fresh <- 1
print("fresh stored " + m.rawin("fresh") + "\n")
print("table len shadowing " + { len = 7 }.len + "\n")

// Default delegate.
t = { x = 1 }
t.rawset("y", 2)
print("rawget " + t.rawget("y") + " rawdelete " + t.rawdelete("x") + " len " + t.len() + "\n")
t.clear()
print("cleared " + t.len() + "\n")
local c = clone base
c.extra <- 1
print("clone " + c.len() + " vs " + base.len() + "\n")
try { local k = {}; k[null] <- 1 } catch (e) { print("null key: " + e + "\n") }
print("keys distinct " + ({ [1] = "i", [1.0] = "f", ["1"] = "s" }).len() + "\n")

// One site reading, writing and calling a slot by name on tables whose node
// for that name moves: other tables, growth, delete and re-add, a delegate.
local sitetables = [{ v = "a", f = function() { return "A" } }, { p = 0, q = 0, v = "b", f = function() { return "B" } }]
local grown = { v = "c", f = function() { return "C" } }
for (local i = 0; i < 40; i++) grown["g" + i] <- i
sitetables.push(grown)
local readded = { v = "d", w = 1, f = function() { return "D" } }
delete readded.v
readded.w2 <- 2
readded.v <- "e"
sitetables.push(readded)
sitetables.push(delegate { v = "f", f = function() { return "F" } } : {})
s = ""
foreach (t in sitetables) {
  s += t.v + t.f()
  t.v = t.v + "!"
  t.v += "?"
  s += t.v + " "
}
print("one site, many tables " + s + "\n")
