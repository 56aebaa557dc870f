local a = [3, 1, 2]
a.append(5); a.push(4)
print("len " + a.len() + " top " + a.top() + " [1] " + a[1] + " [1.9] " + a[1.9] + "\n")
a.sort()
local s = ""; foreach (i, v in a) s += i + ":" + v + " "; print(s + "\n")
a.sort(function(x, y) { return y - x })
s = ""; foreach (v in a) s += v + " "; print("desc " + s + "\n")
a.insert(0, "first"); print("insert " + a[0] + " remove " + a.remove(0) + "\n")
print("pop " + a.pop() + " len " + a.len() + "\n")
a.resize(6, "z"); print("resize " + a[5] + " " + a.len() + "\n")
a.reverse(); print("reverse " + a[0] + "\n")
local sl = [0, 1, 2, 3, 4].slice(1, -1); s = ""; foreach (v in sl) s += v; print("slice " + s + "\n")
print("extend " + [1].extend([2, 3]).len() + "\n")
local filled = array(3, 7); print("array() " + filled[2] + " " + array(2).len() + "\n")
try { a[10] } catch (e) { print("out of range: " + e + "\n") }
try { a[-1] = 1 } catch (e) { print("negative: " + e + "\n") }
try { [].pop() } catch (e) { print("pop empty: " + e + "\n") }
try { [].top() } catch (e) { print("top empty: " + e + "\n") }
try { a["key"] = 1 } catch (e) { print("string index set: " + e + "\n") }
try { a["key"] } catch (e) { print("string index get: " + e + "\n") }
local pairs = [[2, "a"], [1, "b"], [2, "c"], [1, "d"], [2, "e"], [1, "f"], [2, "g"]]
pairs.sort(function(x, y) { return x[0] - y[0] })
s = ""; foreach (p in pairs) s += p[1]; print("quicksort order of equals " + s + "\n")
local mixed = [3, "b", 1.5, null, "a", 2]
try { mixed.sort() } catch (e) { print("mixed sort: " + e + "\n") }
local strs = ["pear", "apple", "fig"]; strs.sort()
print(strs[0] + strs[1] + strs[2] + "\n")
local str = "Hello"
s = ""; foreach (c in str) s += c + ","; print("string bytes " + s + "\n")
print(str.len() + " " + str.slice(1, 3) + " " + str.find("l") + " " + str.find("z") + " " + str.toupper() + str.tolower() + "\n")
print("12ab".tointeger() + " " + "0x10".tointeger() + " " + "3e2".tointeger() + " " + "1e3".tofloat() + " " + "2.5".tofloat() + "\n")
try { "abc".tointeger() } catch (e) { print(e + "\n") }
print(str[1] + " " + (65).tochar() + " " + (3).tofloat() + " " + (3.7).tostring() + "\n")
try { str.slice(3, 1) } catch (e) { print(e + "\n") }
