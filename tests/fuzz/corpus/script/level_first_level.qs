# A new player starts in the first level and solves it with picks in chain order; the touch mask
# then takes the taps.
# expect-exit: 0
frames 150
expect-scene Level
expect-node Level/Images/Image0
expect-node LevelCanvas/SafeArea/Tutorial/TutorialMessage
expect-no-node LevelCanvas/TouchMask
pick 0
pick 1
pick 2
pick 3
pick 4
frames 10
expect-node LevelCanvas/TouchMask
