// Under an instruction budget a runaway loop ends in a script error.
local n = 0
for (local i = 0; i < 1000; i++) n += i
print("bounded work finishes " + n + "\n")
function spin() { while (true) {} }
spin()
