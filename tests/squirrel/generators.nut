function counter(n) {
  for (local i = 0; i < n; i++) yield i * 10
  return "done"
}
local g = counter(3)
print("status " + g.getstatus() + "\n")
print(resume g + " " + resume g + " " + resume g + " " + resume g + " " + g.getstatus() + "\n")
try { resume g } catch (e) { print(e + "\n") }
local s = ""
foreach (i, v in counter(4)) s += i + ":" + v + " "
print("foreach " + s + "\n")
function withtry() {
  try { yield 1; throw "inside" } catch (e) { yield "caught " + e }
  yield 3
}
s = ""; foreach (v in withtry()) s += v + " "; print(s + "\n")
function vargen(...) { for (local i = 0; i < vargc; i++) yield vargv[i] }
s = ""; foreach (v in vargen("a", "b", "c")) s += v; print("varargs " + s + "\n")
function failing() { yield 1; throw "boom" }
local f = failing()
resume f
try { resume f } catch (e) { print("error out of generator: " + e + " status " + f.getstatus() + "\n") }
local obj = { n = 7, gen = function() { yield n; yield n + 1 } }
local og = obj.gen()
obj = null
print("generator keeps this " + resume og + " " + resume og + "\n")
