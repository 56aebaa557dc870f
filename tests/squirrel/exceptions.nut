function thrower(v) { throw v }
foreach (v in [1, "text", [1, 2], null]) {
  try { thrower(v) } catch (e) { print("caught " + typeof e + "\n") }
}
function deep(n) { if (n == 0) throw "bottom"; return deep(n - 1) + 1 }
try { deep(50) } catch (e) { print("unwound " + e + "\n") }
local order = ""
for (local i = 0; i < 3; i++) {
  try {
    if (i == 1) continue
    order += "t" + i
    if (i == 2) break
  } catch (e) {}
}
print("break/continue out of try " + order + "\n")
function ret() { try { return "from try" } catch (e) {} }
print(ret() + "\n")
try {
  try { throw "inner" } catch (e) { throw "rethrown " + e }
} catch (e) { print(e + "\n") }
local tbl = {}
try { tbl.missing.x } catch (e) { print("runtime error text: " + e + "\n") }
try { null.tostring() } catch (e) { print("null: " + e + "\n") }
try { assert(1 == 2) } catch (e) { print(e + "\n") }
print("after all " + (function() { try { return 1 } catch (e) { return 2 } })() + "\n")
seterrorhandler(function(e) { ::print("handler saw " + e + "\n") })
try { (function() { throw "via call" }).call(this) } catch (e) { print("and caught " + e + "\n") }
try { (function() { throw "via pcall" }).pcall(this) } catch (e) { print("pcall caught " + e + "\n") }
