#!/bin/sh
# Builds the program and opens it on an embedded demo database, created on
# the spot in demo/DATA. The workstation settings of the demo live in
# demo/config, apart from the user's own settings.
# Without a display the program runs offscreen and saves a screenshot of the
# main form to demo/mrx-main.png instead.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh

DEMO="$ROOT/demo"
YEAR=$(date +%Y)
mkdir -p "$DEMO/DATA" "$DEMO/config/DORVA"
if [ ! -f "$DEMO/DATA/MRX$YEAR.GDB" ]; then
    "$BUILD_DIR/src/tools/mrx-admin" create --year "$YEAR" --folder "$DEMO/DATA" --demo
fi
CONF="$DEMO/config/DORVA/MRX.conf"
if [ ! -f "$CONF" ]; then
    { printf '[General]\nYIL=%s\nYOL=%s\n' "$YEAR" "$DEMO/DATA"; cat scripts/demo-settings.ini; } > "$CONF"
fi
export XDG_CONFIG_HOME="$DEMO/config"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD_DIR/src/app/mrx"
fi
echo "No display: running offscreen, logging in as AYILMAZ and saving a screenshot of the main form."
echo 1234 | QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/app/mrx" --screenshot "$DEMO/mrx-main.png" --login AYILMAZ
echo "Screenshot: $DEMO/mrx-main.png"
