#!/bin/sh
# Takes the README's pictures of the program as it draws them: the home
# screen after a login, the registry search with a typed name, the entry and
# collection screens, the debt statement's preview of record 1 and a new card
# meter allocation for subscription 10001, a ticket payer's collection, the
# summary of the day's open collections with their transfer screen, the
# summary of the year's open accruals, and the collection control on a copy
# of the demo with two vouchers spoilt. Runs
# offscreen on a fresh demo database; writes docs/*.png.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
YEAR=$(date +%Y)
mkdir -p "$WORK/DATA" "$WORK/config/DORVA" "$ROOT/docs"
"$BUILD_DIR/src/tools/mrx-admin" create --year "$YEAR" --folder "$WORK/DATA" --demo > /dev/null
# The identity query's simulated program, where NVIYOL points.
mkdir -p "$WORK/nvi"
cp "$BUILD_DIR/src/tools/mrx-nvi-sim" "$WORK/nvi/Mernis.Kps.Sample.Net.WCF.EXE"
{ printf '[General]\nYIL=%s\nYOL=%s\nNVIYOL=%s\nKARTSIM=%s\n' "$YEAR" "$WORK/DATA" "$WORK/nvi" "$WORK/DATA/KARTSIM"; cat scripts/demo-settings.ini; printf 'YOL=%s\n' "$WORK/DATA"; } > "$WORK/config/DORVA/MRX.conf"
export XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=offscreen

# shot FILE [mrx arguments]: the picture as AYILMAZ sees it, or as $LOGIN.
shot() {
    out=$1
    shift
    echo 1234 | "$BUILD_DIR/src/app/mrx" --screenshot "$ROOT/docs/$out" --login "${LOGIN:-AYILMAZ}" "$@"
    echo "docs/$out"
}
shot home-screen.png
shot registry-search.png --open TFRMSICARA --text "Yılmaz"
shot entry-screen.png --open TFRMTHSLST1 --text 1
# The collection screen opens at a size that uses the display: pictured on
# a display of 1600 x 1000, with every debt picked and a partial amount typed.
printf '{"screens": [{"name": "mrx", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96}]}\n' > "$WORK/display.json"
(export QT_QPA_PLATFORM="offscreen:configfile=$WORK/display.json"; shot collection-screen.png --open TFRMTAHSIL --text 1)
shot statement-preview.png --open TQRBORCDOK --text 1
shot voucher-detail.png --open TFRMTHSDET --text 2
shot instalment-screen.png --open TFRMTAKTHS --text 2
shot registry-record.png --open TFRMSICBIL --text 3
shot identity-answer.png --open TFRMNONAY --text 3
shot credit-history.png --open TFRMKREDIHAR --text 15001
LOGIN=GDOGAN shot accrual-screen.png --open TFRMTAHAK --text 1
shot kredi-yukle.png --open TFRMKREDIGIR --text 15001
shot allocation-screen.png --open TFRMKSBIL --text 10001
shot ticket-collection.png --open TFRMBLTTAHSIL --text 1
shot collection-summary.png --open TFRMTHSICM2
shot transfer-screen.png --open TFRMTHSMUHAKT
shot accrual-summary.png --open TFRMTHKICM2
# The demo's taxpayer of the restructurings, whose general debts are open.
RECORD=$(printf 'SELECT FIRST 1 TEKSICNO FROM TAHAK WHERE YFISNO>0 AND THKTUR=%s6%s;\n' "'" "'" |
    isql-fb -user SYSDBA -q "$WORK/DATA/MRX$YEAR.GDB" | awk '/^ *[0-9]+ *$/ {print $1; exit}')
shot restructuring-screen.png --open TFRMYAPDET --text "$RECORD"
shot debt-list.png --open TFRMBORCLIST1
# The demo's books agree: the control is pictured on a copy whose newest
# cash voucher of a desk is 1,00 above its lines and whose oldest lost its
# lines.
mkdir -p "$WORK/CONTROL" "$WORK/control-config/DORVA"
cp "$WORK/DATA/MRX$YEAR.GDB" "$WORK/CONTROL/"
isql-fb -user SYSDBA -q "$WORK/CONTROL/MRX$YEAR.GDB" > /dev/null <<'SQL'
UPDATE TAHSIL SET TUTAR=TUTAR+1 WHERE THSFISNO=(SELECT MAX(THSFISNO) FROM TAHSIL WHERE THSTUR='N' AND ODTUR='N' AND VEZ='E');
UPDATE THKTHS SET THSFISNO=0 WHERE THSFISNO=(SELECT MIN(THSFISNO) FROM TAHSIL WHERE THSTUR='N' AND ODTUR='N' AND VEZ='E');
COMMIT;
SQL
sed "s|$WORK/DATA|$WORK/CONTROL|g" "$WORK/config/DORVA/MRX.conf" > "$WORK/control-config/DORVA/MRX.conf"
XDG_CONFIG_HOME="$WORK/control-config" shot collection-control.png --open TFRMTHSKONT
