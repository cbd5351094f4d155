# A new player plays the whole easy episode: every level solved in order, continuing after each,
# closing the interstitial ads that come between levels, answering the rate-us prompt after the
# 20th, 40th and 60th level, and coming back to the levels list after the last one.
frames 90
# level 1
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 2
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 3
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 4
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 5
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 6
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 7
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 8
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 9
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 10
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 11
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 12
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 13
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 14
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 15
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 16
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 17
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 18
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 19
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 20
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/NoButton
wait 1
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 21
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 22
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 23
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 24
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 25
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 26
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 27
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 28
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 29
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 30
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 31
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 32
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 33
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 34
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 35
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 36
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 37
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 38
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 39
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 40
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/NoButton
wait 1
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 41
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 42
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 43
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 44
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 45
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 46
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 47
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 48
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 49
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 50
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 51
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 52
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 53
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 54
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 55
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 56
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 57
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 58
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 59
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 60
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/NoButton
wait 1
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 61
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 62
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 63
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 64
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 65
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 66
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 67
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 68
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 69
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 70
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 71
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 72
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 73
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 74
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 75
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 76
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 77
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 78
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 79
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 80
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 81
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 82
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 83
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 84
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 85
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 86
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 87
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 88
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 89
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 90
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 91
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 92
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 93
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 94
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 95
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 96
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 97
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 98
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 99
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
# level 100
expect-scene Level
solve
wait 1.5
tap **/TouchMask
wait 0.5
wait 2.5
tap-if **/InterstitialCloseButton
wait 0.5
expect-scene LevelsList
key escape
wait 2
expect-scene Lobby
expect-text **/EasyCount 100/100
