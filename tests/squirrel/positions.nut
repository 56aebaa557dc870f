// Code run from the middle of an instruction (metamethods, natives, errors)
// sees the calling frame at the line of that instruction, including its
// locals there. Each operation below sits on its own line after a line of
// other work, so a frame that kept an older position shows the wrong line.
function caller() { local s = getstackinfos(3); return s }
class Probe {
  function _add(o) { ::seen = ::caller(); return this }
  function _sub(o) { ::seen = ::caller(); return this }
  function _mul(o) { ::seen = ::caller(); return this }
  function _cmp(o) { ::seen = ::caller(); return 0 }
  function _get(k) { ::seen = ::caller(); return function() {} }
  function _set(k, v) { ::seen = ::caller() }
  function _nexti(i) { ::seen = ::caller(); return null }
}
seen <- null
function report(what) { print(what + " line " + seen.line + (("late" in seen.locals) ? " with late" : "") + "\n") }

function run() {
  local p = Probe(), q = Probe(), two = 2, t = {slot = Probe()}
  print("")
  p + two; report("add")
  print("")
  p + 1; report("add literal")
  print("")
  p - 1; report("subtract literal")
  print("")
  p * two; report("multiply")
  print("")
  if (p < q) {}
  report("compare")
  print("")
  p.missing; report("get")
  print("")
  p.missing = 1; report("set")
  print("")
  p.missing(); report("method lookup")
  print("")
  t.slot += 1; report("compound on a slot")
  print("")
  foreach (x in p) {}
  report("foreach")
  local late = 1
  print("")
  p + two; report("locals in scope")
}
run()
