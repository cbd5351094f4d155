# A new player (3 hints) buys the hint pack from the hint window: the buy button shows the
# store's price and currency, the purchase sheet names the same price, Buy adds ten hints (stored,
# with the purchase flag) and the got message follows over the still open hint window.
# expect-exit: 0
frames 150
expect-scene Level
open-window HintWindow
frames 40
expect-node **/HintWindow/**/BuyButton
expect-no-node **/HintWindow/**/DisabledBuyButton
expect-text **/HintWindow/**/BuyButtonLabel Buy 10 hints
expect-text **/HintWindow/**/PriceLabel 0.99
expect-text **/HintWindow/**/CurrencyLabel USD
tap **/HintWindow/**/BuyButton
frames 5
expect-node PurchaseService/PurchaseSheet
expect-text PurchaseService/PurchaseSheet/**/ProductPrice $0.99
tap PurchaseService/PurchaseSheet/**/PurchaseBuyButton
wait 1
expect-no-node PurchaseService/PurchaseSheet
expect-pref Profile.Info {"hc":13,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0}
expect-pref HasPurchases 1
expect-node **/HintWindow
expect-text **/MessageDialog/**/Message You got 10 hints!
