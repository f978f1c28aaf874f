pcall(coroutine.wrap(function() while true do end end))
proc.skip()
proc.skip()
