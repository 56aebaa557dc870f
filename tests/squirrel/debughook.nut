// The debug hook sees calls, returns and, with debug info, new lines.
enabledebuginfo(true)
local src = "function twice(x) {\n  local y = x * 2\n  return y\n}\nlocal r = twice(4)\n"
local f = compilestring(src, "hooked")
local log = []
setdebughook(function(event, source, line, name) : (log) { log.append(event.tochar() + " " + source + ":" + line + " " + name) })
f()
setdebughook(null)
foreach (entry in log) print(entry + "\n")
