-- Library work that costs more than its instructions: searches that miss,
-- patterns that backtrack, sorts and shifts, in coroutines and out.
local s = string.rep('a', 65536)
for i = 1, 50 do
  string.find(s, 'b', 1, true)
  string.find(s, 'xyz')
  string.match(s, 'a-b')
end
local co = coroutine.wrap(function()
  for i = 1, 5 do
    local t = {}
    for k = 1, 1000 do t[k] = -k end
    table.sort(t)
    table.insert(t, 1, 0)
    coroutine.yield(i)
  end
end)
for i = 1, 5 do pcall(co) proc.skip() end
pcall(string.rep, 'x', 2^40)
proc.skip()
