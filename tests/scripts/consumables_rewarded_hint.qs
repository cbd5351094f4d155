# A new player (3 hints) opens the hint window in the first level and watches a rewarded video:
# the waiting window gives way to the video, the reward at its end adds one hint (stored at once),
# and closing the video brings the got message with its word form.
# expect-exit: 0
frames 150
expect-scene Level
open-window HintWindow
frames 40
expect-node **/HintWindow/**/HintButton
expect-text **/HintWindow/**/AdsButtonLabel Watch a video: +1 hint
tap **/HintWindow/**/AdsButton
frames 2
expect-node **/WaitingWindow
# The ad network answers the load after 0.5 s; the video runs 5 s.
wait 1
expect-node AdNetwork/RewardedVideo
expect-no-node **/WaitingWindow
expect-no-node **/MessageDialog
wait 4.7
expect-pref Profile.Info {"hc":4,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0}
tap AdNetwork/RewardedVideo/**/RewardedCloseButton
wait 0.5
expect-no-node AdNetwork/RewardedVideo
expect-node **/HintWindow
expect-text **/MessageDialog/**/Message You got 1 hint!
expect-pref Profile.Info {"hc":4,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0}
