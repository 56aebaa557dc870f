const LIMIT = 100
const NEG = -5
const NAME = "talvorin"
const HALF = 0.5
enum Colour { red, green = 10, blue, label = "x", cyan }
print(LIMIT + " " + NEG + " " + NAME + " " + HALF + "\n")
print(Colour.red + " " + Colour.green + " " + Colour.blue + " " + Colour.label + " " + Colour.cyan + "\n")
local LIMIT = 1
print("local shadows const " + LIMIT + "\n")
::NAME <- "global"
print("const shadows global " + NAME + " but :: reaches it " + ::NAME + "\n")
foreach (src in ["local x = Colour", "local x = Colour.nope", "NEG = 1", "NEG += 1", "const B = true", "const E = 1 + 2", "const F = 1; local y = 2"]) {
  try { compilestring(src); print(src + " compiles\n") } catch (e) { print(src + ": " + e + "\n") }
}
local later = compilestring("return LATER")
compilestring("const LATER = 42")
print("compiled later sees it " + compilestring("return LATER")() + "\n")
try { later() } catch (e) { print("compiled before: " + e + "\n") }
print("const table " + getconsttable().LIMIT + "\n")
switch (Colour.blue) {
  case Colour.red: print("red\n"); break
  case 1: print("blue is one\n")
  case 12: print("falls through\n"); break
  default: print("default\n")
}
local s = ""
for (local i = 0; i < 4; i++) {
  switch (i) {
    case 1: continue
    case 2: s += "two"; break
    default: s += i
  }
  s += ";"
}
print("switch in loop " + s + "\n")
