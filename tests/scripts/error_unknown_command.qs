# expect-exit: 2
frames 1
jump-around
