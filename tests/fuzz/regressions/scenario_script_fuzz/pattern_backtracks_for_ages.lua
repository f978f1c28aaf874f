print(string.find(string.rep('a', 5000), '.-.-.-.-.-b'))
