# The store's hint panel buys the hint pack through the purchase sheet: only the hint counter
# grows (skips and minutes stay at 3) and the got message names the hints.
# expect-exit: 0
frames 150
open-window StoreWindow
frames 40
expect-text **/StoreWindow/**/HintsPanel/BuyButton/PriceLabel 0.99
expect-text **/StoreWindow/**/HintsPanel/BuyButton/CurrencyLabel USD
tap **/StoreWindow/**/HintsPanel/BuyButton
frames 5
expect-node PurchaseService/PurchaseSheet
tap PurchaseService/PurchaseSheet/**/PurchaseBuyButton
wait 1
expect-no-node PurchaseService/PurchaseSheet
expect-pref Profile.Info {"hc":13,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0}
expect-node **/StoreWindow
expect-text **/MessageDialog/**/Message You got 10 hints!
