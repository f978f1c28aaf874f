-- The frame's budget spent inside a coroutine, the error caught around it.
local function spend() while true do end end
local ok = pcall(coroutine.wrap(spend))
proc.skip()
local co = coroutine.create(spend)
print(coroutine.resume(co))
proc.skip()
