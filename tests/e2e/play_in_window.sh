#!/usr/bin/env bash
# The built game in a real window, played with the mouse: on an X server of
# its own and with an empty data directory, it clicks Play in the lobby, moves
# the e2 pawn to e4, waits for the computer's answer, sees both moves on the
# screen and closes the window, expecting status 0.
# Usage: play_in_window.sh <velkor-chess> <close_window>
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. On failure
# it keeps its folder, with the game's log and the screenshots, and names it.
set -uo pipefail
game=$1
close_window=$2

for tool in Xvfb xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (see scripts/packages.txt)"
        exit 77
    fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/velkor-e2e.XXXXXX")
mkdir -p "$dir/home" "$dir/data"
log=$dir/game.log
xvfb=
pid=
ok=0
cleanup() {
    [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    if [[ $ok -eq 1 ]]; then rm -rf "$dir"; else echo "kept for a look: $dir"; fi
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    echo "---- the last lines of the game's log:"
    tail -n 25 "$log" 2>/dev/null
    exit 1
}

# Polls a command until it succeeds or the deadline (in seconds) passes.
within() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# The server picks a free display number itself and writes it out, so tests
# running side by side never share one. 720 x 1000 leaves the window smaller
# than its design size, which puts the mapping below to the test.
Xvfb -displayfd 3 -screen 0 720x1000x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
has_display() { [[ $(wc -l <"$dir/display") -ge 1 ]]; }
within 10 has_display || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY

env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER=dummy \
    HOME="$dir/home" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/home/.config" \
    "$game" --log >"$log" 2>&1 &
pid=$!

window=$(timeout 30 xdotool search --sync --all --pid "$pid" --name '^Velkor Chess$' | head -n 1)
[[ -n $window ]] || fail "no window of the game appeared"
geometry=$(xdotool getwindowgeometry --shell "$window")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
echo "window $window: ${width}x$height"

# The game lays itself out in design units: 720 wide, as high as the window's
# shape makes it, origin at the bottom left, scaled to fill the window's width.
# Prints the window pixel of a design point given as awk expressions of the
# design height `vh`.
pixel() {
    awk -v w="$width" -v h="$height" "BEGIN {
        s = w / 720; vh = 720 * h / w
        printf \"%d %d\", ($1) * s + 0.5, (vh - ($2)) * s + 0.5 }"
}
# The practice panel is centred on the screen and 970 high. Below its 84-high
# title, its first page stacks rows of 145, 290 and 165 over the 125-high row
# of the Play button: the button's centre is 485 - 84 - 600 - 62.5 = -261.5
# from the screen's centre, in the middle across.
read -r play_x play_y <<<"$(pixel 360 "vh / 2 - 261.5")"
# The board's picture, 720 x 760, is centred at 51.5% of the height; its 85-wide
# squares start 17 from its left and 57 above its bottom, 323 below its centre.
# A fresh store plays white, at the bottom.
square() {
    local file=$(($(printf '%d' "'${1:0:1}") - 97)) rank=${1:1:1}
    pixel "17 + ($file + 0.5) * 85" "0.515 * vh - 323 + ($rank - 0.5) * 85"
}
read -r cell _ <<<"$(pixel 85 0)"
inner=$((cell - 12))

shot() { import -silent -window "$window" "$dir/$1.png"; }
# A square's picture, cut from a screenshot, with a margin kept off its edges.
cut() {
    local x y
    read -r x y <<<"$(square "$2")"
    convert "$dir/$1.png" -crop "${inner}x$inner+$((x - inner / 2))+$((y - inner / 2))" +repage \
        "$dir/$1-$2.png"
}
# Whether two pictures of a square differ: over 5% of the pixels changed by
# more than a little.
unlike() {
    local changed
    changed=$(compare -metric AE -fuzz 15% "$dir/$1.png" "$dir/$2.png" null: 2>&1)
    (( ${changed%%.*} * 20 > inner * inner ))
}
# Whether a square looks different in two screenshots.
differs() { cut "$1" "$3" && cut "$2" "$3" && unlike "$1-$3" "$2-$3"; }
# The screen has settled when two screenshots a moment apart agree on a region.
region_hash() { convert "$dir/$1.png" -crop "$2" +repage rgb:- | md5sum; }
settled() {
    shot settle-a && sleep 0.2 && shot settle-b || return 1
    [[ $(region_hash settle-a "$1") == "$(region_hash settle-b "$1")" ]]
}
log_has() { grep -q -- "$1" "$log"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended early"; }

# The lobby: the brown Play button stands still where the layout puts it.
play_region="120x30+$((play_x - 60))+$((play_y - 15))"
play_is_shown() {
    alive
    settled "$play_region" || return 1
    local red_over_blue
    red_over_blue=$(convert "$dir/settle-b.png" -crop "$play_region" +repage \
        -format '%[fx:mean.r - mean.b > 0.2]' info:)
    [[ $red_over_blue == 1 ]]
}
within 30 play_is_shown || fail "the lobby's Play button did not appear"
cp "$dir/settle-b.png" "$dir/lobby.png"
xdotool mousemove --window "$window" "$play_x" "$play_y" click 1

# The game: wait for it to start and for the pieces to stand still on the board.
read -r a8_x a8_y <<<"$(square a8)"
board_region="$((cell * 8))x$((cell * 8))+$((a8_x - cell / 2))+$((a8_y - cell / 2))"
pieces_are_set() {
    alive
    log_has '"evt":"sgame"' && settled "$board_region" || return 1
    cp "$dir/settle-b.png" "$dir/start.png"
    # A pawn on e2 and none on e4, two squares of one colour.
    cut start e2 && cut start e4 && unlike start-e2 start-e4
}
within 30 pieces_are_set || fail "the game did not start with the pieces set up"

read -r x y <<<"$(square e2)"
xdotool mousemove --window "$window" "$x" "$y" click 1
read -r x y <<<"$(square e4)"
xdotool mousemove --window "$window" "$x" "$y" click 1

# The host echoes each move as a "move" event naming its mover; the computer's
# is the one that names someone other than the mover of e4.
moves() { grep -o 'Receive EVT = {"evt":"move","name":"[^"]*","PGNMove":"[^"]*"' "$log"; }
ours=
answer=
answered() {
    alive
    ours=$(moves | grep -m 1 '"PGNMove":"e4"')
    [[ -n $ours ]] || return 1
    local me=${ours#*\"name\":\"}
    me=${me%%\"*}
    answer=$(moves | grep -v "\"name\":\"$me\"" | head -n 1)
    [[ -n $answer ]]
}
within 30 answered || fail "no answer from the computer to e4 (our move: ${ours:-not seen})"
san=${answer##*\"PGNMove\":\"}
san=${san%\"}
echo "the computer answered $san"
# The square the answer lands on: the last square its notation names.
target=$(grep -o '[a-h][1-8]' <<<"$san" | tail -n 1)
[[ -n $target && ${target:1} -ge 5 ]] || fail "the answer '$san' does not land in black's half"

answer_is_shown() {
    alive
    settled "$board_region" || return 1
    cp "$dir/settle-b.png" "$dir/answer.png"
    differs start answer e4 && differs start answer e2 && differs start answer "$target"
}
within 30 answer_is_shown || fail "the screen does not show e4 and the answer $san"

# Closing the window ends the game promptly with status 0.
"$close_window" "$window" || fail "could not ask the window to close"
closed() { ! kill -0 "$pid" 2>/dev/null; }
within 5 closed || fail "the game was still running 5 s after its window was closed"
wait "$pid"
status=$?
pid=
[[ $status -eq 0 ]] || fail "the game ended with status $status after its window was closed"

ok=1
echo "played e4, saw $san, closed with status 0"
