#!/usr/bin/env bash
# Sets up a Debian 12 machine for ゼルボシミュレーション and builds it.
#   bootstrap.sh start   install what is missing, build, start the program
#   bootstrap.sh test    install what is missing, build, run every test
set -euo pipefail

mode=${1:-start}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)

packages=(g++ make cmake qt6-base-dev qt6-multimedia-dev libpulse-dev qt6-translations-l10n libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic fonts-ipafont-mincho xvfb xauth locales
          desktop-file-utils appstream man-db)
# The sound test plays into a PulseAudio server of its own. Where PipeWire
# serves the desktop's sound, PulseAudio is not installed beside it (the two
# would compete for the desktop's sound) and that test is skipped.
test_packages=(pulseaudio-utils)
dpkg -s pipewire-pulse >/dev/null 2>&1 || test_packages+=(pulseaudio)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures and builds one of the presets in CMakePresets.json.
build_preset() {
    (cd "$root" && cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs")
}

# Runs the tests of a preset's build.
test_preset() {
    (cd "$root" && ctest --preset "$1" -j "$jobs")
}

runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
        export XDG_RUNTIME_DIR
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/zelbo-runtime.XXXXXX)
        chmod 700 "$XDG_RUNTIME_DIR"
    fi
}

case "$mode" in
    start)
        install_missing "${packages[@]}"
        build_preset dev
        runtime_dir
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
            echo "No display: running a short headless simulation instead of the window."
            exec "$build/bin/zelbo-sim" --days 30
        fi
        exec "$build/bin/zelbo"
        ;;
    test)
        install_missing "${packages[@]}" "${test_packages[@]}"
        build_preset dev
        runtime_dir
        test_preset dev
        # The engine, the display's Qt-free core, the report's analysis and the driver once more under
        # AddressSanitizer and UndefinedBehaviorSanitizer.
        build_preset asan
        test_preset asan
        ;;
    *)
        echo "usage: $0 start|test" >&2
        exit 2
        ;;
esac
