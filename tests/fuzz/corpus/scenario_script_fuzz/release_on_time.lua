local v = vessel.get_interface('Launcher')
local h = v:get_attachmenthandle(false, 0)
if v:get_attachmentstatus(h) == nil then return end
proc.wait_simtime(2)
print(v:get_name(), v:detach_child(h, 0.5), v:detach_child(h, 0.5))
