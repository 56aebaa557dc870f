// String-heavy work as a whole script, the same as strings.lua: numbers
// turned to text and joined, searched, cut, cased and turned back, for 10
// rounds. Prints one checksum (kept within 32 bits).
local total = 0
for (local round = 0; round < 10; round += 1) {
    local parts = []
    for (local i = 0; i < 20000; i += 1) parts.append("item" + i + ":" + (i * 3))
    foreach (p in parts) {
        local at = p.find(":")
        total += p.slice(at + 1).tointeger()
        total += p.slice(4, at).len()
    }
    local s = ""
    for (local i = 0; i < 2000; i += 1) s += "ab" + (i % 10)
    total += s.len()
    for (local i = 0; i < 20000; i += 1) {
        local u = ("Name" + i).toupper()
        if (u.find("NAME1") != null) total += 1
        total += u.tolower().len()
    }
    total = total % 1000003
}
print(total + "\n")
