// Loop forms: when the condition, the step and the body run, what break and
// continue reach, and conditions made of calls, short circuits and mixed
// comparisons.
trace <- ""
function cond(v, label) { ::trace += label; return v }

local n = 0
while (cond(n < 3, "c")) { ::trace += "b" + n; n++ }
print("while " + trace + "\n")
trace = ""
for (local i = 0; cond(i < 2, "c"); cond(i++, "s")) ::trace += "b" + i
print("for " + trace + "\n")
trace = ""
n = 0
do { ::trace += "b" + n } while (cond(++n < 3, "c"))
print("do-while " + trace + "\n")
trace = ""
while (cond(false, "c")) ::trace += "never"
for (local i = 5; cond(i < 5, "c"); i++) ::trace += "never"
print("no pass " + trace + "\n")

local s = ""
for (local i = 0; i < 10; i++) {
  if (i % 2) continue
  if (i > 6) break
  s += i
}
n = 0
while (n < 10) {
  n++
  if (n == 2) continue
  if (n == 5) break
  s += "w" + n
}
n = 0
do {
  n++
  if (n == 2) continue
  s += "d" + n
} while (n < 4)
for (;;) { if (++n > 8) break }
print("break and continue " + s + " " + n + "\n")

s = ""
for (local i = 0; i < 3; i++) for (local j = 0; j < 3; j++) { if (j > i) break; s += i + "" + j + " " }
print("nested " + s + "\n")
s = ""
local a = 0, b = 5
while (a < 3 && b > 0 || a == 10) { s += a + "" + b + " "; a++; b-- }
while (!(a >= 6)) a++
print("short circuit " + s + a + "\n")
foreach (limit in [3, 2.5, "3", null]) {
  local count = 0
  try {
    for (local i = 0; i < limit; i++) count++
    print("limit " + limit + ": " + count + "\n")
  } catch (e) {
    print("limit " + limit + ": " + e + " after " + count + "\n")
  }
}
local f = 0.5
while (f < 4) f *= 2
print("float condition " + f + "\n")

// Counting loops whose step and test run as one: any step size, counters
// that are not integers, continue, and a limit changed by the body.
s = ""
for (local i = 0; i < 10; i += 3) s += i
for (local i = 10; i > 0; i -= 4) s += " " + i
for (local i = 3; i >= 0; i--) { if (i == 2) continue; s += " d" + i }
for (local i = 0; i < 200; i += 64) s += " b" + i
for (local i = 0.5; i < 3; i++) s += " f" + i
for (local i = "a"; i < "a111"; i++) s += " " + i
local limit = 3
for (local i = 0; i < limit; i++) { if (i == 0) limit = 5; s += " l" + i }
for (local i = 0;
     i < 2;
     i++) s += " m" + i
print("counting " + s + "\n")
