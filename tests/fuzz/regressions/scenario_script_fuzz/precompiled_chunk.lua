local f = loadstring(string.dump(function() return 1 end))
print(f and f())
