-- The reference deployment's release: the launch vehicle's upper stage lets
-- go of the quorvane stack 10 seconds after the scenario's start, at 0.5 m/s
-- forward. The stack then sets its satellites free by itself.
--
-- The simulator runs the script once a frame after every vessel's time step,
-- where it still sees the frame's start: the stack leaves from where it stood
-- then and stays there for that frame while the stage flies on.
--
-- The simulator runs this script again whenever a scenario saved from this one
-- is loaded, with its simulation time starting at 0 again: so the release is
-- timed by the date, and happens only while the stack still hangs on the stage.

local start_mjd = 58849.5          -- the scenario's date [MJD]
local release_after = 10           -- [s] after the start
local speed = 0.5                  -- separation speed [m/s]
-- The date in days carries a rounding of about a microsecond; a frame is
-- far longer than this margin [s].
local margin = 1e-3

local stage = vessel.get_interface('Launcher')
local payload = stage:get_attachmenthandle(false, 0)
if stage:get_attachmentstatus(payload) == nil then
  return  -- let go already: nothing to do
end

local wait = (start_mjd - oapi.get_simmjd()) * 86400 + release_after
proc.wait_simtime(oapi.get_simtime() + wait - margin)
-- The simulator lets go of no vessel before its first state update: in a
-- session loaded right at the moment of the release, the first try may come
-- too early, and the next frame's goes through.
while stage:get_attachmentstatus(payload) ~= nil and not stage:detach_child(payload, speed) do
  proc.skip()
end
