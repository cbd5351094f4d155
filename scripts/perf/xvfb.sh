# Sourced by the window measurement scripts: a scratch folder in $work and a private Xvfb display
# (portrait 1200x2000, room for a 1080x1920 window) in $DISPLAY, both removed when the script exits.
work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display
