frames 3
wait 0.5
expect-node **/Image1
tap Level/Images/*
expect-text **/Title "Title"
tap-if **/**/Nothing
