print(oapi.get_simtime(), oapi.get_simmjd())
proc.skip()
proc.wait_simdt(1)
local s = vessel.get_interface('Stack')
for i = 0, 60 do
  local h = s:get_attachmenthandle(false, i)
  if h == nil then break end
  local child = s:get_attachmentstatus(h)
  if child ~= nil then print(i, vessel.get_interface(child):get_name()) end
end
print(s:get_attachmenthandle(true, 0), vessel.get_interface('Nobody'))
