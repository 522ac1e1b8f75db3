#!/usr/bin/env bash
# Usage: run-sim.sh PROGRAM PANEL-SIM
# Starts the panel simulator on a pseudo-terminal and the program beside it, in a fresh working
# folder whose comports.txt names the simulator's terminal. The program runs in a private mount
# namespace with /sys/class/tty hidden: it finds no serial port of the system's, falls back to
# comports.txt and selects the simulator. The simulator stops when the program exits.
set -euo pipefail
program=$1
simulator=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/kzul-run.XXXXXX")

# A panel that has been in service: its archive has wrapped (1620 events recorded, one a minute up
# to the start, of which the ring keeps the last 1500) and it records a new event every 5 seconds.
coproc SIM { exec "$simulator" --archive 1620 --event-rate 0.2 --log "$dir/panel-sim.log"; }
sim_pid=$SIM_PID
stop_sim() {
  kill "$sim_pid" 2> /dev/null || true
  wait "$sim_pid" 2> /dev/null || true
}
trap stop_sim EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pty=
read -r -t 10 pty <&"${SIM[0]}" || true
if [ -z "$pty" ]; then
  echo "kzul: the panel simulator did not start" >&2
  exit 1
fi
printf '%s\n' "$pty" > "$dir/comports.txt"
echo "kzul: panel simulator on $pty (bus address 247); working folder and frame log: $dir"

# As root a mount namespace is enough; a user maps itself to root in a user namespace of its own.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --mount --map-root-user --propagation private)
hide_ports='mount -t tmpfs none /sys/class/tty'
if "${namespace[@]}" sh -c "$hide_ports" 2> /dev/null; then
  "${namespace[@]}" sh -c "$hide_ports"' && cd "$1" && exec "$2"' sh "$dir" "$program"
else
  cat >&2 << MESSAGE
kzul: this system gives no private mount namespace ('${namespace[*]}' failed), so its own serial
ports cannot be hidden from the program. The program starts anyway, in $dir, whose comports.txt
names the simulator's terminal $pty: when the system lists no serial port the program selects it
by itself. Where the system lists ports of its own (ttyS0 ...), pick the simulator by hand: as
root, lay its terminal over one of those ports,
    mount --bind $pty /dev/ttyS0
choose ttyS0 from Connection > Port, and afterwards undo it with
    umount /dev/ttyS0
MESSAGE
  (cd "$dir" && exec "$program")
fi
