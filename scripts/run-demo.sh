#!/bin/sh
# Builds the program and opens it on an embedded demo database, created on
# the spot in demo/DATA with its simulated meter cards in demo/DATA/KARTSIM.
# The workstation settings of the demo live in demo/config, apart from the
# user's own settings.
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
else
    # A demo set up by an earlier build gets what this one adds (nothing when it has it).
    "$BUILD_DIR/src/tools/mrx-admin" upgrade --year "$YEAR" --folder "$DEMO/DATA"
fi
# The accounting database the collections are transferred into, beside the
# demo's database (made by create --demo; a demo set up before it gets it here).
if [ ! -f "$DEMO/DATA/VORNIK.GDB" ]; then
    "$BUILD_DIR/src/tools/mrx-admin" create-accounting --year "$YEAR" --folder "$DEMO/DATA" --demo
else
    "$BUILD_DIR/src/tools/mrx-admin" upgrade-accounting --year "$YEAR" --folder "$DEMO/DATA"
fi
# The identity query runs the simulated program under the real program's
# file name, from a folder of its own (NVIYOL), refreshed from every build.
NVI="$DEMO/nvi"
mkdir -p "$NVI"
cp "$BUILD_DIR/src/tools/mrx-nvi-sim" "$NVI/Mernis.Kps.Sample.Net.WCF.EXE"
CONF="$DEMO/config/DORVA/MRX.conf"
if [ ! -f "$CONF" ]; then
    { printf '[General]\nYIL=%s\nYOL=%s\nNVIYOL=%s\nKARTSIM=%s\n' "$YEAR" "$DEMO/DATA" "$NVI" "$DEMO/DATA/KARTSIM"
      cat scripts/demo-settings.ini
      printf 'YOL=%s\n' "$DEMO/DATA"; } > "$CONF"
else
    if ! grep -qx "NVIYOL=$NVI" "$CONF"; then
        # A demo set up before the identity query: point it at the program.
        sed -i -e '/^NVIYOL=/d' -e "/^\[General\]/a NVIYOL=$NVI" "$CONF"
    fi
    if ! grep -q "^KARTSIM=" "$CONF"; then
        # A demo set up before the card meters: the simulated cards' folder
        # (made with a new demo database) and the made-up card codes.
        for SETTING in "KARTSIM=$DEMO/DATA/KARTSIM" $(grep -E '^KART(KOD|TAHSIS|BAKIM)=' scripts/demo-settings.ini); do
            sed -i "/^\[General\]/a $SETTING" "$CONF"
        done
    fi
    if ! grep -qx '\[VORNIK\]' "$CONF"; then
        # A demo set up before the accounting database: point the group at it.
        printf '[VORNIK]\nSRV=\nYOL=%s\n' "$DEMO/DATA" >> "$CONF"
    fi
fi
export XDG_CONFIG_HOME="$DEMO/config"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD_DIR/src/app/mrx"
fi
echo "No display: running offscreen, logging in as AYILMAZ and saving a screenshot of the main form."
echo 1234 | QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/app/mrx" --screenshot "$DEMO/mrx-main.png" --login AYILMAZ
echo "Screenshot: $DEMO/mrx-main.png"
