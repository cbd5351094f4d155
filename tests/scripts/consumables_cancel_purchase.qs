# Cancelling the purchase sheet changes nothing: the sheet goes, no message is shown, the hint
# window stays with its buy button, and a purchase made afterwards adds only its own ten hints
# to the starting three.
# expect-exit: 0
frames 150
expect-scene Level
open-window HintWindow
frames 40
tap **/HintWindow/**/BuyButton
frames 5
expect-node PurchaseService/PurchaseSheet
tap PurchaseService/PurchaseSheet/**/PurchaseCancelButton
wait 1
expect-no-node PurchaseService/PurchaseSheet
expect-no-node **/MessageDialog
expect-node **/HintWindow/**/BuyButton
tap **/HintWindow/**/BuyButton
frames 5
expect-node PurchaseService/PurchaseSheet
tap PurchaseService/PurchaseSheet/**/PurchaseBuyButton
wait 1
expect-pref Profile.Info {"hc":13,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0}
expect-text **/MessageDialog/**/Message You got 10 hints!
