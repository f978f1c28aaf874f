print(pcall(run, 'Quorvane/none'))
print(pcall(run, '../outside'))
proc.wait_simtime(oapi.get_simtime() + 2)
