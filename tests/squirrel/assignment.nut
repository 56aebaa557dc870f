// Assignment and compound assignment to slots, by name and by key, on every
// kind of target, and arithmetic and comparison with literal integers on
// values that are not integers.
local proto = { shared = 10 }
local t = delegate proto : { own = 1 }
t.own = 2; t.own += 3; t.shared += 5
print("table own " + t.own + " delegate slot written in the delegate " + proto.shared + " " + t.rawin("shared") + "\n")
local k = "own"
t[k] -= 1; t[k] *= 4
print("by key " + t.own + "\n")
seen <- ""
local meta = { _set = function(key, v) { ::seen += key + "=" + v + " " }, _get = function(key) { return 100 } }
local m = delegate meta : {}
m.x = 1; m.y += 2
print("_set and _get " + seen + "\n")
local w = { target = 5 }
local holder = { ref = w.weakref(), n = 1.5 }
holder.n += 1; holder.n -= 1
print("float slot " + holder.n + "\n")
try { holder.ref += 1 } catch (e) { print("weakref slot reads its target: " + e + "\n") }
holder.ref = 7
print("weakref slot overwritten " + holder.ref + "\n")
holder.s <- "a"
holder.s += "b"; holder.s += 1
print("string slot " + holder.s + "\n")

class Point {
  x = 0; y = 0
  static origin = "static"
  function move(dx) { x += dx; this.y -= dx; y *= 2; return x + "," + y }
  function set(v) { x = v; return x }
}
local p = Point()
print("instance fields " + p.move(3) + " " + p.move(0.5) + " " + p.set("s") + "\n")
p.x += "t"; p.x += 1
print("string field " + p.x + "\n")
try { p.origin = 1 } catch (e) { print("static through instance: " + e + "\n") }
try { p.move = 1 } catch (e) { print("method through instance: " + e + "\n") }
try { p.z = 1 } catch (e) { print("missing field: " + e + "\n") }
p.x = 4
try { p.x /= 0 } catch (e) { print("division by zero leaves " + p.x + ": " + e + "\n") }
try { Point.x = 1 } catch (e) { print("class slot: " + e + "\n") }

// A plain name is a slot of `this`, then of the root table.
rootslot <- 1
local env = { own = 1 }
local bump = function() { own += 1; rootslot += 10; rootslot = rootslot * 2; return own }
print("this then root " + bump.call(env) + " " + rootslot + "\n")
try { (function() { nowhere = 1 })() } catch (e) { print("missing name: " + e + "\n") }
try { (function() { nowhere += 1 })() } catch (e) { print("missing name op=: " + e + "\n") }

// Literal operands behave as the same value held in a variable.
foreach (v in [5, 2.5, "s", null, 2147483647, -2147483648]) {
  local r = ""
  foreach (f in [function(a) { return a + 1 }, function(a) { return a - 1 }, function(a) { return a - -2147483648 },
                 function(a) { return a < 2 }, function(a) { return a >= -128 }, function(a) { return a > 127 }]) {
    try { r += " " + f(v) } catch (e) { r += " [" + e + "]" }
  }
  print(v + ":" + r + "\n")
}
local s = 10
s += 1; s -= 20
print("local op= " + s + "\n")
