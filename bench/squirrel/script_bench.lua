-- The work of script_bench.cpp written for the lua5.4 interpreter, as the
-- yardstick for the script engine's speed (compare_lua runs both). Each line
-- of output is "name,cpu nanoseconds per iteration", one iteration being what
-- one iteration of the benchmark with that name does.

function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
function loop(n) local s = 0; for i = 0, n - 1 do s = s + i end return s end
tbl = {}
for i = 0, 999 do tbl["k" .. i] = i end
arr = {}
for i = 1, 1000 do arr[i] = 1 end
function sumtable() local s = 0; for k, v in pairs(tbl) do s = s + v end return s end
function sumarray() local s = 0; for _, v in ipairs(arr) do s = s + v end return s end
function buildstring(n) local s = ""; for i = 0, n - 1 do s = s .. "x" .. i end return #s end
Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({n = 0}, Counter) end
function Counter:add(k) self.n = self.n + k; return self.n end
function methodcalls(n) local c = Counter.new(); for i = 0, n - 1 do c:add(1) end return c.n end
point = {x = 0, y = 0, vx = 1, vy = 2}
function fieldwork(n)
  local p = point
  for i = 0, n - 1 do
    p.x = p.x + p.vx
    p.y = p.y + p.vy
    if p.x > 1000 then p.x = 0 end
  end
  return p.x
end
-- The engine's test native adds two integers; math.max is a C function of
-- the same shape (two numbers in, one out).
addnative = math.max
function nativecalls(n) local s = 0; for i = 0, n - 1 do s = s + addnative(i, 1) end return s end

-- lua5.4 script_bench.lua [name [repetitions]]: each benchmark (or the
-- one named) is timed `repetitions` times (default 1), printing the fastest.
local only, repetitions = arg[1], tonumber(arg[2] or "1")
local function measure(name, f, a)
  if only and only ~= name then return end
  local best = math.huge
  for _ = 1, repetitions do
    local iterations, start = 0, os.clock()
    repeat
      f(a)
      iterations = iterations + 1
    until os.clock() - start >= 0.2
    best = math.min(best, (os.clock() - start) * 1e9 / iterations)
  end
  print(string.format("%s,%.0f", name, best))
end

measure("BM_LoopInstructions", loop, 1000000)
measure("BM_ScriptCall/Fib27", fib, 27)
measure("BM_ScriptCall/ForeachTable1000", sumtable, 0)
measure("BM_ScriptCall/ForeachArray1000", sumarray, 0)
measure("BM_ScriptCall/StringBuilding1000", buildstring, 1000)
measure("BM_ScriptLoop/MethodCalls", methodcalls, 100000)
measure("BM_ScriptLoop/TableFields", fieldwork, 100000)
measure("BM_ScriptLoop/ScriptToNative", nativecalls, 100000)
