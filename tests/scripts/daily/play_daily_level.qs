# A new player with today's daily levels on the maker's server: after five easy levels the lobby
# opens the daily window with its description, the easy daily level is downloaded and solved,
# the lobby reopens the window, then offers the maker's other game, and the levels list shows the
# level completed among the daily levels.
# server-date: 2026-12-24
# then-offline: play_daily_level_offline.qs
frames 90
wait-net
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
solve
wait 2
tap **/TouchMask
wait 2
expect-scene Level
key escape
wait 1
tap **/PauseWindow/**/ExitButton
wait 2
key escape
wait 2
expect-scene Lobby
wait 1
expect-node **/DailyWindow
expect-node **/MessageDialog
tap **/MessageDialog/**/OkButton
wait 1
expect-no-node **/MessageDialog
expect-node **/DailyWindow/**/LevelItem0
expect-node **/DailyWindow/**/LevelItem1
tap **/DailyWindow/**/EasyButton
frames 2
expect-node **/WaitingWindow
wait-net
wait 2
expect-scene Level
solve
wait 2
tap **/TouchMask
wait 3
expect-scene Lobby
expect-node **/DailyWindow
expect-no-node **/MessageDialog
tap **/DailyWindow/**/CloseButton
wait 1
# The maker's other game is offered once the lobby's own windows are answered.
expect-node **/CrossPromoWindow
tap **/CrossPromoWindow/**/CloseButton
wait 1
expect-no-node **/CrossPromoWindow
tap **/Modes/EasyButton
wait 2
expect-scene LevelsList
quit
