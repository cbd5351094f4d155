# A player unlocks Blitz with five easy levels, opens the Blitz window from the lobby (its
# description comes first), plays an easy run of three solved levels, each adding the seconds left
# on its clock to the score, lets the fourth level's time and the whole reserve run out, declines
# the extra minute and ends in the finish window with a new record, which only its OK button
# leaves, to the lobby; the record is stored in the profile and shown on the leaderboards screen.
frames 90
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
solve
wait 2
tap **/TouchMask
wait 2
key escape
wait 1
tap **/PauseWindow/**/ExitButton
wait 2
key escape
wait 2
expect-scene Lobby
expect-node **/Modes/BlitzButton
tap **/Modes/BlitzButton
wait 1
expect-node **/MessageDialog
tap **/MessageDialog/**/OkButton
wait 1
expect-text **/BlitzWindow/**/EasyRecord "Record: 0"
tap **/BlitzWindow/**/EasyButton
wait 3
# level 1: the clock started at 30 when the level had slid in
expect-scene Level
expect-text **/BlitzControl/LevelLabel "Level 1 of 100"
expect-text **/BlitzControl/TimeTitle "Level time"
expect-text **/BlitzControl/ScoreLabel 0
wait 4
solve
# the clock stops at the solve: 24 seconds left, counted up into the score
expect-text **/BlitzControl/TimeLabel 24
wait 5
expect-text **/BlitzControl/ScoreLabel 24
tap **/TouchMask
wait 3
tap-if **/InterstitialCloseButton
wait 1
# level 2
expect-text **/BlitzControl/LevelLabel "Level 2 of 100"
solve
expect-text **/BlitzControl/TimeLabel 27
wait 5
expect-text **/BlitzControl/ScoreLabel 51
tap **/TouchMask
wait 3
tap-if **/InterstitialCloseButton
wait 1
# level 3
expect-text **/BlitzControl/LevelLabel "Level 3 of 100"
wait 10
solve
expect-text **/BlitzControl/TimeLabel 17
wait 5
expect-text **/BlitzControl/ScoreLabel 68
tap **/TouchMask
wait 3
tap-if **/InterstitialCloseButton
wait 1
# level 4: its time runs out, then the reserve
expect-text **/BlitzControl/ScoreLabel 68
wait 31
expect-text **/BlitzControl/TimeTitle Reserve
expect-no-node **/ConfirmDialog
wait 180
expect-node **/ConfirmDialog
expect-text **/BlitzControl/TimeLabel 0
tap **/ConfirmDialog/**/NoButton
wait 1
expect-node **/BlitzFinishWindow
expect-text **/BlitzFinishWindow/**/Message "A new record: 68 points!"
key escape
wait 1
tap-at 540 100
wait 1
expect-node **/BlitzFinishWindow
tap **/BlitzFinishWindow/**/OkButton
wait 3
expect-scene Lobby
expect-pref Profile.Info {"hc":3,"sc":3,"tc":3,"rn":0,"rl":0,"be":68,"bh":0,"bs":1,"ds":0,"ts":0}
# the record is on the easy leaderboard; the back key closes the screen and nothing else
tap-if **/InterstitialCloseButton
wait 1
tap **/LeaderboardsButton
wait 1
expect-text **/LeaderboardScreen/Header/Title Leaderboards
expect-text **/LeaderboardScreen/List/Board0/BoardTitle "Blitz: easy"
expect-text **/LeaderboardScreen/List/Board0/Score 68
expect-text **/LeaderboardScreen/List/Board1/BoardTitle "Blitz: hard"
expect-node **/LeaderboardScreen/List/Board1/Empty
key escape
wait 1
expect-no-node **/LeaderboardScreen
expect-no-node **/ConfirmDialog
expect-scene Lobby
