#!/bin/sh
# Runs a test program in a private D-Bus session with a secret service of its
# own: gnome-keyring with its login keyring in a throwaway home, so that no
# desktop's keychain is touched. The daemons end with the session.
set -eu
mkdir -p "${MRX_TEST_TMP:-${TMPDIR:-/tmp}}"
home=$(mktemp -d "${MRX_TEST_TMP:-${TMPDIR:-/tmp}}/keychain-XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The first call makes the login keyring with a throwaway password and
# unlocks it; the second puts its secret service on the session bus.
dbus-run-session -- sh -c '
    printf "keychain-test" | gnome-keyring-daemon --unlock >/dev/null
    gnome-keyring-daemon --start --components=secrets >/dev/null
    exec "$@"' keychain "$@"
