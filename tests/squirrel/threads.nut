function worker(a, b) {
  print("start " + a + " " + b + "\n")
  local got = suspend(a + b)
  print("woke with " + got + "\n")
  got = suspend("second")
  print("woke again with " + got + "\n")
  return "finished"
}
local t = newthread(worker)
print("status " + t.getstatus() + "\n")
print("call returned " + t.call(1, 2) + "\n")
print("status " + t.getstatus() + "\n")
print("wakeup returned " + t.wakeup("x") + "\n")
print("wakeup returned " + t.wakeup("y") + "\n")
print("status " + t.getstatus() + "\n")
try { t.wakeup() } catch (e) { print(e + "\n") }

function thrower() { suspend(1); throw "thread error" }
local t2 = newthread(thrower)
t2.call()
try { t2.wakeup() } catch (e) { print("propagated: " + e + "\n") }

function nested() { local f = function() { return suspend("deep") }; return f() }
local t3 = newthread(nested)
print("suspend from a nested call " + t3.call() + "\n")
print("then " + t3.wakeup("ok") + "\n")

function viacall() { return (function() { return suspend(1) }).call(this) }
local t4 = newthread(viacall)
try { t4.call() } catch (e) { print("through native: " + e + "\n") }
local t5 = newthread(function() { return suspend() })
print("bare suspend gives root " + (t5.call() == getroottable()) + "\n")
