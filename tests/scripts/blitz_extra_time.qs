# A hard Blitz run whose reserve is spent three times: each Yes spends one of the three extra
# times the player starts with and the run goes on in the reserve with 60 seconds, the last one
# spent while exactly one is owned; with none left, Yes opens the time window, where a rewarded
# video earns the minute that keeps the run going; the next time No ends it in the finish window.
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
tap **/Modes/BlitzButton
wait 1
tap **/MessageDialog/**/OkButton
wait 1
tap **/BlitzWindow/**/HardButton
wait 3
expect-scene Level
expect-text **/BlitzControl/TimeLabel 19
wait 20
expect-text **/BlitzControl/TimeTitle Reserve
wait 120
expect-node **/ConfirmDialog
expect-text **/ConfirmDialog/**/Message "Time is up! Add one more minute and keep going?"
tap **/ConfirmDialog/**/YesButton
wait 1
expect-no-node **/ConfirmDialog
expect-pref Profile.Info {"hc":3,"sc":3,"tc":2,"rn":0,"rl":0,"be":0,"bh":0,"bs":1,"ds":0,"ts":0}
expect-text **/BlitzControl/TimeLabel 59
wait 10
expect-text **/BlitzControl/TimeLabel 49
wait 50
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/YesButton
wait 1
expect-pref Profile.Info {"hc":3,"sc":3,"tc":1,"rn":0,"rl":0,"be":0,"bh":0,"bs":1,"ds":0,"ts":0}
wait 60
# one extra time owned: Yes spends it and the run goes on with 60 s
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/YesButton
wait 1
expect-no-node **/ConfirmDialog
expect-no-node **/TimeWindow
expect-pref Profile.Info {"hc":3,"sc":3,"tc":0,"rn":0,"rl":0,"be":0,"bh":0,"bs":1,"ds":0,"ts":0}
expect-text **/BlitzControl/TimeLabel 59
wait 30
expect-text **/BlitzControl/TimeLabel 29
wait 30
# none left: Yes opens the time window, which a tap outside or the back key does not close
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/YesButton
wait 1
expect-node **/TimeWindow
key escape
wait 1
expect-node **/TimeWindow
# a rewarded video earns a minute, which the time window's button spends: the run goes on
tap **/TimeWindow/**/AdsButton
wait 1
expect-node AdNetwork/RewardedVideo
wait 4.7
tap AdNetwork/RewardedVideo/**/RewardedCloseButton
wait 0.5
tap **/MessageDialog/**/OkButton
wait 1
tap **/TimeWindow/**/TimeButton
wait 1
expect-no-node **/TimeWindow
expect-pref Profile.Info {"hc":3,"sc":3,"tc":0,"rn":0,"rl":0,"be":0,"bh":0,"bs":1,"ds":0,"ts":0}
expect-text **/BlitzControl/TimeLabel 59
wait 60
# spent once more: No ends the run
expect-node **/ConfirmDialog
tap **/ConfirmDialog/**/NoButton
wait 1
expect-node **/BlitzFinishWindow
expect-text **/BlitzFinishWindow/**/Message "You scored 0 points. Your record is 0 points."
tap **/BlitzFinishWindow/**/OkButton
wait 3
expect-scene Lobby
