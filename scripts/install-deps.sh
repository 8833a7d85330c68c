#!/bin/sh
# Installs the Debian packages needed to build, run and test the cashier
# program. Idempotent: packages already present are skipped. The keychain
# (QtKeychain, through libsecret) keeps the database passwords; the secret
# service and the D-Bus session tool are for its tests only.
set -eu

PACKAGES="g++ cmake ninja-build ccache pkg-config libgtest-dev zlib1g-dev \
qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-translations-l10n \
firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils \
libxlsxwriter-dev fonts-liberation2 xvfb xauth valgrind clang libclang-rt-14-dev \
qtkeychain-qt6-dev libsecret-1-0 \
gnome-keyring dbus-daemon dbus-x11"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "All packages are present."
    exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# The firebird server package asks for a SYSDBA password at install time;
# leave it unanswered: the program's own tests start private servers.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -qq
# policy-rc.d keeps the package from starting its system service here.
if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
    $SUDO chmod +x /usr/sbin/policy-rc.d
    trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -qq --no-install-recommends $missing
