# The game starts headless on a fresh profile, opens the first level, and answers expectations.
frames 5
wait 1.5
expect-scene Level
expect-node Level
expect-node **/Images
expect-no-node Level/Nothing
screenshot basic.png
dump basic.json
key escape
tap-at 10 10
wait-net 5
quit
# not reached: quit ends the script
unknown-command
