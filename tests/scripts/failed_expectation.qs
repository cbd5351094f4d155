# expect-exit: 3
frames 1
expect-scene Lobby
