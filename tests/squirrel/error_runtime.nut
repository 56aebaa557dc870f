print("before\n")
function inner(t) {
  return t.nothere
}
function outer() { return inner({}) }
outer()
print("never\n")
