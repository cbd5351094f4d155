# The game starts headless, runs frames, and answers expectations about its scene.
frames 5
wait 0.25
expect-scene Empty
expect-node Empty/Camera
expect-node **/Camera
expect-no-node Empty/Nothing
screenshot basic.png
dump basic.json
key escape
tap-at 10 10
wait-net 5
quit
# not reached: quit ends the script
unknown-command
