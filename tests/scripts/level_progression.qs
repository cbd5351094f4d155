# A new player solves the first level, taps the screen to continue and lands in the second level;
# the first is stored as completed.
# expect-exit: 0
frames 150
expect-scene Level
expect-text LevelCanvas/SafeArea/Title "Counting to five"
pick 0
pick 1
pick 2
pick 3
pick 4
frames 10
expect-node LevelCanvas/TouchMask
tap LevelCanvas/TouchMask
wait 3
expect-scene Level
expect-text LevelCanvas/SafeArea/Title "Dice from one to five"
expect-no-node LevelCanvas/TouchMask
expect-node Level/Images/Image4
pick 0
frames 2
