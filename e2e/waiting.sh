# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# Sourced by desktop.sh (and so by wayland-session.sh): waiting for a state
# of the desktop being started.

# Why the last wait_for gave up.
failure=""

# A process whose end ends every wait at once (the Wayland compositor,
# whose displays are what is waited for), and a function that may tell
# that the awaited state will never come: it returns 0 and sets failure.
wait_while_pid=""
wait_unless=""

# Waits up to $2 seconds for the command after them to succeed, trying it
# every 50 ms. Each try is stopped after a few seconds and counts as not
# yet: a probe of a display that accepts connections and never answers
# would wait for ever. Returns 1 with failure set when it gives up.
wait_for() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        if timeout --kill-after=1 5 "$@" >/dev/null 2>&1; then
            return 0
        fi
        if [ -n "$wait_unless" ] && "$wait_unless"; then
            return 1
        fi
        if [ -n "$wait_while_pid" ] && ! kill -0 "$wait_while_pid" 2>/dev/null; then
            # Asked again: the process may have ended for the very reason
            # the function tells, and said so just before.
            [ -n "$wait_unless" ] && "$wait_unless" && return 1
            failure="the compositor ended before $what"
            return 1
        fi
        if ((SECONDS >= deadline)); then
            failure="timed out waiting for $what"
            return 1
        fi
        sleep 0.05
    done
}
