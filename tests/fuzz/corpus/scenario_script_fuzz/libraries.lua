local t = {}
for w in string.gmatch("one two three", "%a+") do table.insert(t, w:upper()) end
table.sort(t)
print(table.concat(t, ","), string.format("%5.2f %q", math.pi, "x\n"), ("ab"):rep(3))
print(string.gsub("hello world", "(o)", "[%1]"), string.find("a.b", ".", 1, true), select("#", unpack({1, 2, 3})))
print(pcall(error, {}), xpcall(function() error("x") end, function(e) return e end))
print(loadstring("return 1 + 1")(), collectgarbage("count") > 0, tostring(nil), tonumber("0x10"))
setmetatable(t, {__index = function(_, k) return k end})
print(t.missing, rawget(t, "missing"), next({}), type(getfenv(1)))
