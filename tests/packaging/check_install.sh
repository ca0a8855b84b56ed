#!/usr/bin/env bash
# Installs the build into a temporary tree (DESTDIR, prefix /usr) and checks
# it as a Debian desktop would see it; then runs both programs from there.
#   check_install.sh BUILD_DIR WINDOW_PROBE
set -euo pipefail

build=$1
probe=$2
stage=$build/install-test
root=$stage/usr

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

# bin/ holds the two programs and nothing else.
programs=$(cd "$root/bin" && ls -A | tr '\n' ' ')
[ "$programs" = "zelbo zelbo-sim " ] || fail "bin/ holds: $programs"
for p in zelbo zelbo-sim; do
    [ -x "$root/bin/$p" ] || fail "bin/$p is not executable"
done

# The cues and the help file, the same bytes as beside the built program.
data=(digi_1.wav digi_2.wav Reach_l.wav Reach_2.wav Reach_3.wav Crun_1.wav Crun_2.wav oatari.wav
      ZELBO.HLP)
[ "$(ls -A "$root/share/zelbo" | wc -l)" -eq ${#data[@]} ] ||
    fail "share/zelbo holds: $(ls -A "$root/share/zelbo" | tr '\n' ' ')"
for f in "${data[@]}"; do
    cmp -s "$build/bin/$f" "$root/share/zelbo/$f" || fail "share/zelbo/$f differs or is missing"
done

# Desktop entry, AppStream metadata, icons.
id=jp.zelbo.simulation
desktop=$root/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Game;Simulation;' "$desktop" || fail "desktop entry: category"
grep -qx 'Name=ゼルボシミュレーション' "$desktop" || fail "desktop entry: name"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry: icon"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml")"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no icon at ${size}x${size}"
    # The PNG signature, then the IHDR chunk's width and height.
    head=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    [ "${head:0:16}" = 89504e470d0a1a0a ] || fail "${size}x${size} icon is not a PNG"
    [ $((16#${head:32:8})) -eq "$size" ] && [ $((16#${head:40:8})) -eq "$size" ] ||
        fail "${size}x${size} icon has the wrong size"
done

# Man pages (section 6) that man renders without a warning.
for page in zelbo zelbo-sim; do
    man6=$root/share/man/man6/$page.6.gz
    gzip -t "$man6" || fail "$page.6.gz is not gzip"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man6" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$man6" 2>/dev/null | grep -q "^NAME" ||
        fail "man $page renders no NAME section"
done
[ -f "$root/share/bash-completion/completions/zelbo-sim" ] || fail "no bash completion"

# The driver runs from the tree.
out=$("$root/bin/zelbo-sim" --seed 7 --days 2 --quiet) || fail "zelbo-sim failed"
grep -q '^ruiHits=' <<<"$out" || fail "zelbo-sim printed: $out"
rc=0
"$root/bin/zelbo-sim" --days x >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "zelbo-sim --days x exited $rc"

# The window starts from the tree and keeps running until stopped.
rc=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/bin/zelbo" >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 124 ] || fail "zelbo ended by itself with status $rc"

# The window, loaded from the tree's bin/, finds its cues and help in share/.
cp "$probe" "$root/bin/"
rc=0
QT_QPA_PLATFORM=offscreen "$root/bin/$(basename "$probe")" || rc=$?
rm -f "$root/bin/$(basename "$probe")"
[ "$rc" -eq 0 ] || fail "the window did not find its files in share/zelbo"

echo "installed tree checked"
