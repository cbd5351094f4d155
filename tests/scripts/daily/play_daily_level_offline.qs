# The same player later, with no server: the daily levels known from the stored index stay in the
# list, and the solved one shows its picture, read from the bundle cached on the device.
frames 90
wait-net
expect-scene Lobby
expect-no-node **/DailyWindow
expect-no-node **/DailyButtonContainer
tap **/Modes/EasyButton
wait 2
expect-scene LevelsList
# The list keeps only the items in view: the daily levels come at its end.
key end
wait 0.5
expect-node **/DailyLevelsGroup/**/LevelItem122
wait-net
wait 1
expect-node **/DailyLevelsGroup/**/LevelItem123/**/SpriteImage
expect-no-node **/DailyLevelsGroup/**/LevelItem123/LoadingIndicator
quit
