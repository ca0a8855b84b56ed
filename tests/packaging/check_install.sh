#!/usr/bin/env bash
# Installs the build into a temporary tree (DESTDIR, prefix /usr) and checks
# it as a Debian desktop would see it; then runs both programs from there.
#   check_install.sh BUILD_DIR PROGRAM_DIR WINDOW_PROBE LICENSE
set -euo pipefail

build=$1
bindir=$2
probe=$3
licence=$4
stage=$build/install-test
root=$stage/usr
bin=$root/$bindir
export LC_ALL=C.UTF-8

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

# The program folder holds the two programs and nothing else.
programs=$(cd "$bin" && ls -A | tr '\n' ' ')
[ "$programs" = "zelbo zelbo-sim " ] || fail "$bindir/ holds: $programs"
for p in zelbo zelbo-sim; do
    [ -x "$bin/$p" ] || fail "$bindir/$p is not executable"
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
# Not even a pedantic hint.
metainfo=$root/share/metainfo/$id.metainfo.xml
hints=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 | grep -E '^[EWIP]:' || true)
[ -z "$hints" ] || fail "appstreamcli validate --pedantic: $hints"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo: licence"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no icon at ${size}x${size}"
    # The PNG signature, then the IHDR chunk's width and height.
    head=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    [ "${head:0:16}" = 89504e470d0a1a0a ] || fail "${size}x${size} icon is not a PNG"
    [ $((16#${head:32:8})) -eq "$size" ] && [ $((16#${head:40:8})) -eq "$size" ] ||
        fail "${size}x${size} icon has the wrong size"
done

# Man pages (section 6) in English and Japanese that man renders without a
# warning, at the width lintian checks and a narrower one.
for page in zelbo zelbo-sim; do
    for dir in man6:NAME ja/man6:名前; do
        man6=$root/share/man/${dir%%:*}/$page.6.gz
        gzip -t "$man6" || fail "${dir%%:*}/$page.6.gz is not gzip"
        for width in 80 60; do
            warnings=$(MANWIDTH=$width man --warnings -E UTF-8 -l "$man6" 2>&1 </dev/null >/dev/null)
            [ -z "$warnings" ] || fail "man ${dir%%:*}/$page at $width columns: $warnings"
        done
        MANWIDTH=80 man -E UTF-8 -l "$man6" 2>/dev/null </dev/null | grep -q "^${dir#*:}" ||
            fail "man ${dir%%:*}/$page renders no ${dir#*:} section"
    done
done
completion=$root/share/bash-completion/completions/zelbo-sim
[ -f "$completion" ] || fail "no bash completion"
# The generated files, every premise option filled in.
for f in "$completion" "$root"/share/man/man6/zelbo-sim.6.gz "$root"/share/man/ja/man6/zelbo-sim.6.gz; do
    ! zcat -f "$f" | grep -q '@PREMISE_' || fail "$f holds a placeholder"
done
bash -n "$completion" || fail "the bash completion does not parse"

# The licence in Debian's machine-readable form, its text LICENSE's own; the
# package's changelog for this version.
doc=$root/share/doc/zelbo
[ "$(head -1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright is not in the machine-readable format"
grep -qx 'Copyright: 2026 The ゼルボシミュレーション developers' "$doc/copyright" ||
    fail "copyright: no copyright line"
# The stand-alone licence paragraph, unindented, against LICENSE after its
# copyright line.
diff <(awk 'text { sub(/^ /, ""); sub(/^\.$/, ""); print } /^License: Expat$/ && blank { text = 1 }
            { blank = ($0 == "") }' "$doc/copyright") \
     <(sed '1,/^Copyright (c)/d' "$licence" | sed '1{/^$/d}') >&2 ||
    fail "the licence text in copyright differs from LICENSE"
zcat "$doc/changelog.Debian.gz" | head -1 | grep -q '^zelbo (1\.0-1) ' ||
    fail "changelog.Debian.gz: $(zcat "$doc/changelog.Debian.gz" | head -1)"

# The driver runs from the tree.
out=$("$bin/zelbo-sim" --seed 7 --days 2 --quiet) || fail "zelbo-sim failed"
grep -q '^ruiHits=' <<<"$out" || fail "zelbo-sim printed: $out"
rc=0
"$bin/zelbo-sim" --days x >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "zelbo-sim --days x exited $rc"

# The window starts from the tree and keeps running until stopped; its saved
# premises are kept in the stage, not in the user's folder.
rc=0
XDG_CONFIG_HOME=$stage/config QT_QPA_PLATFORM=offscreen timeout 3 "$bin/zelbo" >/dev/null 2>&1 ||
    rc=$?
[ "$rc" -eq 124 ] || fail "zelbo ended by itself with status $rc"

# The window, loaded from the tree's program folder, finds its cues and help
# in share/.
cp "$probe" "$bin/"
rc=0
QT_QPA_PLATFORM=offscreen "$bin/$(basename "$probe")" || rc=$?
rm -f "$bin/$(basename "$probe")"
[ "$rc" -eq 0 ] || fail "the window did not find its files in share/zelbo"

echo "installed tree checked"
