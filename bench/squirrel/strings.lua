-- String-heavy work as a whole script, the same as strings.nut.
local total = 0
for round = 0, 9 do
  local parts = {}
  for i = 0, 19999 do parts[#parts + 1] = "item" .. i .. ":" .. (i * 3) end
  for _, p in ipairs(parts) do
    local at = string.find(p, ":", 1, true)
    total = total + math.tointeger(tonumber(string.sub(p, at + 1)))
    total = total + #string.sub(p, 5, at - 1)
  end
  local s = ""
  for i = 0, 1999 do s = s .. "ab" .. (i % 10) end
  total = total + #s
  for i = 0, 19999 do
    local u = string.upper("Name" .. i)
    if string.find(u, "NAME1", 1, true) then total = total + 1 end
    total = total + #string.lower(u)
  end
  total = total % 1000003
end
print(total)
