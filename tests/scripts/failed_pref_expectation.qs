# expect-exit: 3
expect-pref NoSuchKey 1
