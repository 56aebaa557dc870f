class Base </ kind = "base" /> {
  x = 1
  list = []
  static count = 0
  constructor(v) { x = v }
  function describe() { return "Base x=" + x }
  function _tostring() { return "Base(" + x + ")" }
}
class Derived extends Base {
  y = 2
  constructor(v, w) { ::Base.constructor(v); y = w }
  function describe() { return "Derived " + Base.describe() + " y=" + y }
}
local b = Base(3), d = Derived(4, 5)
print(b.describe() + " | " + d.describe() + "\n")
print("tostring " + b + " typeof " + typeof b + " " + typeof Base + "\n")
print("instanceof " + (d instanceof Base) + " " + (b instanceof Derived) + "\n")
try { print(5 instanceof Base) } catch (e) { print("instanceof error: " + e + "\n") }
print("parent " + (Derived.parent == Base) + " getclass " + (d.getclass() == Derived) + "\n")
b.list.append(1)
print("shared default " + d.list.len() + " static " + d.count + "\n")
try { b.count = 1 } catch (e) { print("static assign: " + e + "\n") }
try { Base.z <- 1 } catch (e) { print("locked: " + e + "\n") }
try { b.nope <- 1 } catch (e) { print("instance newslot: " + e + "\n") }
print("attributes " + Base.getattributes(null).kind + "\n")
class Late {}
Late.f <- function() { return "added before lock" }
print(Late().f() + " rawin " + Late.rawin("f") + "\n")
local noctor = Late.instance()
print("instance() skips ctor " + (noctor instanceof Late) + "\n")
local c = clone d
c.y = 50
print("clone " + c.y + " orig " + d.y + "\n")

class Vec {
  x = 0; y = 0
  constructor(a, b) { x = a; y = b }
  function _add(o) { return Vec(x + o.x, y + o.y) }
  function _sub(o) { return Vec(x - o.x, y - o.y) }
  function _mul(k) { return Vec(x * k, y * k) }
  function _unm() { return Vec(-x, -y) }
  function _cmp(o) { return (x + y) - (o.x + o.y) }
  function _typeof() { return "Vec" }
  function _tostring() { return "(" + x + "," + y + ")" }
  function _get(k) { if (k == "sum") return x + y; throw "no " + k }
  function _set(k, v) { ::print("set " + k + "=" + v + "\n") }
  function _call(orig, a) { return "called with " + a }
  function _cloned(o) { ::print("cloned from " + o + "\n") }
  function _nexti(prev) { if (prev == null) return "x"; if (prev == "x") return "y"; return null }
}
local v = Vec(1, 2), w = Vec(3, 4)
print((v + w) + " " + (w - v) + " " + (v * 3) + " " + (-v) + " " + typeof v + "\n")
print("cmp " + (v < w) + " " + (w > v) + " sum " + v.sum + "\n")
try { v.missing } catch (e) { print("_get throws: " + e + "\n") }
v.q = 9
print(v(7) + "\n")
local vc = clone v
local s = ""; foreach (k, val in v) s += k + "=" + val + " "; print("nexti " + s + "\n")
try { foreach (k in Base(1)) {} } catch (e) { print(e + "\n") }
local members = 0; foreach (k, val in Base) members++; print("class members " + members + "\n")

class Hooks {
  function _inherited(attrs) { ::print("inherited with " + attrs.tag + "\n") }
  function _newmember(k, v, a) { ::print("newmember " + k + "\n") }
}
class Child extends Hooks </ tag = "T" /> { a = 1; function f() {} }
print("child kept members " + Child.rawin("a") + "\n")

// The same code reading and writing one member name on instances of
// different classes, a derived class and a table, in turn.
class PA { x = "a"; function get() { return "A" + x } }
class PB { y = 0; x = "b"; function get() { return "B" + x } }
class PC extends PA { z = 1; x = "c" }
class PD { function x() { return "method" } }
s = ""
foreach (o in [PA(), PB(), PC(), { x = "t", get = function() { return "T" + x } }, PA()]) s += o.x + o.get() + " "
foreach (o in [PA(), PB(), PC()]) {
  o.x = o.x + "!"
  o.x += "?"
  s += o.x + " "
}
foreach (o in [PA(), PD()]) {
  try { o.x = 1; s += "set " } catch (e) { s += "[" + e + "] " }
}
print("one site, many classes " + s + "\n")
