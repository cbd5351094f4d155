# expect-exit: 2
tap Empty/NoSuchButton
