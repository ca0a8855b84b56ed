#!/usr/bin/env bash
# Every option the programs' --help prints is in their man pages, English and
# Japanese.
#   check_man_options.sh SIM_PAGE SIM_PAGE_JA ZELBO_SIM [PAGE PAGE_JA ZELBO]
set -uo pipefail
export LC_ALL=C.UTF-8

sim_pages=("$1" "$2")
sim=$3
window_pages=("${4:-}" "${5:-}")
window=${6:-}
failures=0

# The options a help text names: words that start with - or -- and a letter.
options_in() {
    grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed 's/^[^-]*//' | sort -u
}

# A page's text with the roff escapes of its option names taken out.
page_text() {
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' -e 's/\\[:c&]//g' "$1"
}

# check PAGE OPTION...
check() {
    local page=$1 text o
    shift
    text=$(page_text "$page")
    for o in "$@"; do
        grep -qE -- "(^|[^[:alnum:]-])$o([^[:alnum:]-]|\$)" <<<"$text" || {
            echo "FAIL: $page does not document $o" >&2
            failures=$((failures + 1))
        }
    done
}

sim_options=$({ "$sim" --help && "$sim" report --help; } | options_in)
[ -n "$sim_options" ] || { echo "FAIL: zelbo-sim --help names no option" >&2; exit 1; }
# shellcheck disable=SC2086
for page in "${sim_pages[@]}"; do
    check "$page" $sim_options --help --version
done

if [ -n "$window" ]; then
    # The window answers --help without a display; a window that takes no
    # options yet opens instead and is stopped.
    rc=0
    help=$(QT_QPA_PLATFORM=offscreen timeout 5 "$window" --help </dev/null 2>/dev/null) || rc=$?
    case $rc in
        0) window_options=$(options_in <<<"$help") ;;
        124) window_options="" ;;
        *) echo "FAIL: zelbo --help exited $rc" >&2; exit 1 ;;
    esac
    # shellcheck disable=SC2086
    for page in "${window_pages[@]}"; do
        check "$page" $window_options --help --version
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "man pages document every option"
