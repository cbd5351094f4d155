# The installed game, with nothing but its own installed files: a new player starts on the first
# level, solves it, and the next level loads with its pictures.
frames 90
expect-scene Level
expect-node Level/Images/Image4
solve
wait 2
tap **/TouchMask
wait 2
expect-scene Level
expect-node Level/Images/Image4
screenshot installed.png
quit
