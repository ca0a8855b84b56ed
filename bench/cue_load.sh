#!/bin/sh
# The cues under the load a build puts on a desktop. Starts a PulseAudio
# server of its own with a null sink, at real-time priority as a desktop's
# sound server runs; starts stress-ng's mixed load (CPU, memory and disk,
# eight workers); then zelbo_bench_cues plays jackpot spins through the
# program's player, records the sink's monitor with parec and tells the start
# offsets and the gaps inside cues. The load averages before and after say
# what else the machine was doing.
#
# Usage: bench/cue_load.sh [BUILD_DIR] [SECONDS] [load|idle]   (default build, 60, load)
set -u
bin=${1:-build}/bin
seconds=${2:-60}
mode=${3:-load}
[ -x "$bin/zelbo_bench_cues" ] || { echo "no $bin/zelbo_bench_cues: build it first" >&2; exit 2; }
for tool in pulseaudio pactl parec; do
    command -v $tool >/dev/null || { echo "$tool is needed (packages pulseaudio, pulseaudio-utils)" >&2; exit 2; }
done
if [ "$mode" = load ] && ! command -v stress-ng >/dev/null; then
    echo "stress-ng is needed for the load (package stress-ng)" >&2
    exit 2
fi

# On disk, not in memory: the load's disk workers write there.
dir=$(mktemp -d -p "${TMPDIR:-/var/tmp}" zelbo-cues.XXXXXX)
mkdir -m 700 "$dir/xdg"
printf 'load-module module-null-sink sink_name=rec rate=48000 channels=2\nload-module module-native-protocol-unix socket=%s/xdg/pulse.sock auth-anonymous=1\nset-default-sink rec\n' \
    "$dir" >"$dir/server.pa"
export XDG_RUNTIME_DIR="$dir/xdg" PULSE_SERVER="unix:$dir/xdg/pulse.sock" \
    PULSE_COOKIE="$dir/cookie" XDG_CONFIG_HOME="$dir" HOME="$dir"
pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --realtime=true --high-priority=true 2>"$dir/server.log" &
server=$!
load=
cleanup() {
    [ -n "$load" ] && kill "$load" 2>/dev/null && wait "$load" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "the sound server did not start:" >&2; cat "$dir/server.log" >&2; exit 1; }
    sleep 0.1
done

if [ "$mode" = load ]; then
    (cd "$dir" && exec stress-ng --cpu 4 --vm 2 --vm-bytes 512M --hdd 2 --hdd-bytes 256M \
        --timeout $((seconds + 120))s >"$dir/stress.log" 2>&1) &
    load=$!
    sleep 10
fi
echo "== $mode, $seconds s; before: $(uptime)"
"$bin/zelbo_bench_cues" "$seconds"
status=$?
echo "== after: $(uptime)"
exit $status
