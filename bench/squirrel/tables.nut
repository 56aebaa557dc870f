// Table-heavy work as a whole script, the same as tables.lua: a table of
// 20,000 string keys filled, read, updated and half emptied again, then
// records of four fields made and summed, for 10 rounds. Prints one checksum (kept within 32 bits).
local total = 0
for (local round = 0; round < 10; round += 1) {
    local t = {}
    for (local i = 0; i < 20000; i += 1) t["k" + i] <- i
    for (local i = 0; i < 20000; i += 1) total += t["k" + i]
    foreach (k, v in t) t[k] = v * 2
    for (local i = 0; i < 20000; i += 2) delete t["k" + i]
    foreach (k, v in t) total += v
    local records = []
    for (local i = 0; i < 20000; i += 1) records.append({x = i, y = i * 2, hp = 100, name = "n"})
    foreach (r in records) total += r.x + r.y - r.hp
    local counts = {}
    for (local i = 0; i < 50000; i += 1) {
        local key = i % 97
        if (key in counts) counts[key] += 1
        else counts[key] <- 1
    }
    total += counts.len()
    total = total % 1000003
}
print(total + "\n")
