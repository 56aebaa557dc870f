-- Table-heavy work as a whole script, the same as tables.nut.
local total = 0
for round = 0, 9 do
  local t = {}
  for i = 0, 19999 do t["k" .. i] = i end
  for i = 0, 19999 do total = total + t["k" .. i] end
  for k, v in pairs(t) do t[k] = v * 2 end
  for i = 0, 19999, 2 do t["k" .. i] = nil end
  for k, v in pairs(t) do total = total + v end
  local records = {}
  for i = 0, 19999 do records[#records + 1] = {x = i, y = i * 2, hp = 100, name = "n"} end
  for _, r in ipairs(records) do total = total + r.x + r.y - r.hp end
  local counts = {}
  for i = 0, 49999 do
    local key = i % 97
    if counts[key] then counts[key] = counts[key] + 1 else counts[key] = 1 end
  end
  local n = 0
  for _ in pairs(counts) do n = n + 1 end
  total = total + n
  total = total % 1000003
end
print(total)
