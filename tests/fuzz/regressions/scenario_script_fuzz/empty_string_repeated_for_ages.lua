for i = 1, 1e6 do local s = string.rep('', 2^31 - 1) end
