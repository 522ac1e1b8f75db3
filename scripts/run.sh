#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (edition 2.1 unless KZUL_EDITION=v104).
# Without a serial adapter attached it starts the panel simulator too and points the program at
# it (scripts/run-sim.sh); KZUL_PORT=real starts the program alone, on the system's ports.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${KZUL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target kzul_v21_3w kzul_v104 panel-sim
build=$(cd "$build" && pwd)
program="$build/src/app/kzul_v21_3w"
[ "${KZUL_EDITION:-v21}" = v104 ] && program="$build/src/app/kzul_v104"

# USB serial adapters are what a panel is wired to; the onboard ttyS ports most PCs list are
# there whether or not anything is connected, so they do not count.
if [ "${KZUL_PORT:-}" = real ] || compgen -G '/sys/class/tty/ttyUSB*' > /dev/null ||
   compgen -G '/sys/class/tty/ttyACM*' > /dev/null; then
  exec "$program"
fi
exec scripts/run-sim.sh "$program" "$build/tools/panel-sim/panel-sim"
