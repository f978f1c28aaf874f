local s = vessel.get_interface('Stack')
local co = coroutine.wrap(function()
  for i = 0, 1 do
    coroutine.yield(s:detach_child(s:get_attachmenthandle(false, i), i * 0.1))
  end
end)
while co() do proc.skip() end
