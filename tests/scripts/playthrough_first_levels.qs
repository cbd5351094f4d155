# A new player solves the first five easy levels, continuing after each, then leaves the sixth
# through the pause window, comes back to the lobby and finds the hard episode unlocked.
frames 90
expect-scene Level
solve
wait 2
tap **/TouchMask
wait 2
expect-scene Level
solve
wait 2
tap **/TouchMask
wait 2
solve
wait 2
tap **/TouchMask
wait 2
solve
wait 2
tap **/TouchMask
wait 2
solve
wait 2
tap **/TouchMask
wait 2
expect-scene Level
key escape
wait 1
expect-node **/PauseWindow
tap **/PauseWindow/**/ExitButton
wait 2
expect-scene LevelsList
key escape
wait 2
expect-scene Lobby
expect-node **/Modes/HardButton
expect-no-node **/Modes/LockedHardButton
expect-node **/Modes/BlitzButton
expect-no-node **/Modes/LockedBlitzButton
expect-text **/EasyCount 5/100
expect-text **/HardCount 0/100
tap **/Modes/HardButton
wait 2
expect-scene LevelsList
