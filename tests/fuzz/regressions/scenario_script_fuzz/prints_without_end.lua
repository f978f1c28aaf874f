while true do print('line') end
