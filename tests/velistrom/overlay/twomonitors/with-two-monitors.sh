#!/usr/bin/env bash
# with-two-monitors.sh [--left WIDTH] CMD...  runs CMD on an X server of its
# own with two monitors side by side and openbox, then stops them: the primary
# on the left, WIDTH pixels wide (1920 by default), the other one the rest.
# Xorg's dummy driver gives one 3840x1080 screen; `xrandr --setmonitor` splits
# it. Xorg takes a configuration file from any path only as root: elsewhere the
# test is skipped (77).
set -u
here=$(cd "$(dirname "$0")" && pwd)
left=1920
if [ "${1:-}" = "--left" ]; then
  left=$2
  shift 2
fi
right=$((3840 - left))
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: Xorg with the two-monitor configuration needs root" >&2
  exit 77
fi
if ! command -v Xorg >/dev/null || [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  echo "needs xserver-xorg-core and xserver-xorg-video-dummy (./build.sh installs them)" >&2
  exit 1
fi

work=$(mktemp -d)
xorg_pid="" wm_pid="" cmd_pid=""
stop() {
  [ -n "$cmd_pid" ] && kill "$cmd_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xorg_pid" ] && kill "$xorg_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM INT

# A number well above those the usual servers take, and free, as the tests'
# other X servers choose theirs: a bare -displayfd looks only at the lock files
# in /tmp and can take :0, or a display a neighbour in another mount namespace
# serves on the shared abstract socket.
taken() {
  [ -e "/tmp/.X$1-lock" ] || xprop -display ":$1" -root -len 0 _NET_SUPPORTED >/dev/null 2>&1
}
num=""
for _ in $(seq 20); do
  n=$((200 + RANDOM % 800))
  taken "$n" && continue
  rm -f "$work/fd"
  mkfifo "$work/fd"
  Xorg ":$n" -displayfd 3 -noreset -nolisten tcp -config "$here/xorg-dummy-two-monitors.conf" \
    -logfile "$work/Xorg.log" 3>"$work/fd" >"$work/Xorg.out" 2>&1 &
  xorg_pid=$!
  got=""
  read -r -t 60 got <"$work/fd" || true
  # Nothing written: another server took the number meanwhile.
  if [ "$got" = "$n" ]; then
    num=$n
    break
  fi
  kill "$xorg_pid" 2>/dev/null
  wait "$xorg_pid" 2>/dev/null
  xorg_pid=""
done
if [ -z "$num" ]; then
  echo "Xorg did not start:" >&2
  tail -n 20 "$work/Xorg.out" "$work/Xorg.log" >&2 2>/dev/null
  exit 1
fi
export DISPLAY=":$num"
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
xrandr --output "$output" --primary
# Millimetres at the same 96 dots per inch on both.
xrandr --setmonitor A "$left/$((left * 254 / 960))x1080/286+0+0" "$output" >/dev/null
xrandr --setmonitor B "$right/$((right * 254 / 960))x1080/286+$left+0" none >/dev/null
if [ "$(xrandr --listmonitors | head -n 1)" != "Monitors: 2" ]; then
  echo "xrandr did not split the screen into two monitors:" >&2
  xrandr --listmonitors >&2
  exit 1
fi
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
# In the background, so that a TERM stops the servers at once.
"$@" &
cmd_pid=$!
wait "$cmd_pid"
rc=$?
cmd_pid=""
exit "$rc"
