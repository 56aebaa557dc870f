local t = { name = "target" }
local w = t.weakref()
print("typeof " + typeof w + " ref " + w.ref().name + "\n")
local holder = { slot = w }
print("slot reads target " + holder.slot.name + "\n")
local arr = [w]
print("array item reads target " + arr[0].name + "\n")
t = null
print("after death ref " + w.ref() + " slot " + holder.slot + "\n")
print("scalars " + (5).weakref() + " " + (true).weakref() + "\n")
class C { r = null }
local c = C()
local other = {}
c.r = other.weakref()
print("field reads target " + (c.r == other) + "\n")
other = null
print("field after death " + c.r + "\n")
// Cycles are freed by the collector.
local a = {}, b = { a = a }
a.b <- b
local wa = a.weakref()
a = null; b = null
print("cycle alive before collect " + (wa.ref() != null) + "\n")
print("collected " + (collectgarbage() > 0) + " dead after " + (wa.ref() == null) + "\n")
