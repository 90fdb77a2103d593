#!/usr/bin/env bash
# Runs one test in a fresh folder of its own under the build folder, with the
# home, data, settings, cache, runtime and temporary folders all pointed
# inside it. A test then never reads or writes the user's own files, and two
# users or two builds testing at the same time never share a path. The folder
# goes when the test passes or skips; a failed test keeps it for a look and
# names it.
# Usage: isolated.sh <folder to hold the test folders> <program> [arguments...]
set -u
parent=$1
shift
mkdir -p "$parent" || exit 1
dir=$(mktemp -d "$parent/XXXXXX") || exit 1
mkdir -m 700 "$dir/home" "$dir/run" "$dir/tmp" || exit 1

export HOME=$dir/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
export XDG_RUNTIME_DIR=$dir/run
export TMPDIR=$dir/tmp TEST_TMPDIR=$dir/tmp
# The caller's session bus leads to the caller's keyring; a test that needs a
# bus starts one of its own.
unset DBUS_SESSION_BUS_ADDRESS

"$@"
status=$?
# 77 is the status of a test that skips itself.
if [[ $status -eq 0 || $status -eq 77 ]]; then
    chmod -R u+rwx "$dir" 2>/dev/null
    rm -rf "$dir"
else
    echo "the test's folder is kept for a look: $dir"
fi
exit "$status"
