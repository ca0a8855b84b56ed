#!/usr/bin/env bash
# The bash completion of zelbo-sim: options, the report mode, the premises
# dialog's list texts, file names, and the same options as the driver's help.
#   test_completion.sh COMPLETION_FILE ZELBO_SIM
set -uo pipefail
# bash quotes the Japanese texts as $'\345…' without a UTF-8 locale.
export LC_ALL=C.UTF-8

# shellcheck source=/dev/null
source "$1"
sim=$2
failures=0

# Completes the words as bash splits them; the last word is the one completed.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zelbo_sim zelbo-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# Completes at the end of a typed line, split as bash splits it with its
# default COMP_WORDBREAKS: at blanks, and a run of ":" or an "=" is a word
# of its own ("9:00-1" comes as "9", ":", "00-1").
complete_line() {
    local line=$1 word="" c i
    COMP_WORDS=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ $c == " " ]]; then
            [[ -n $word ]] && COMP_WORDS+=("$word")
            word=""
        elif [[ $c == [:=] ]]; then
            if [[ $word == :* && $c == : ]]; then
                word+=$c
                continue
            fi
            [[ -n $word ]] && COMP_WORDS+=("$word")
            word=$c
            [[ $c == = ]] && { COMP_WORDS+=("$word"); word=""; }
        else
            [[ $word == :* ]] && { COMP_WORDS+=("$word"); word=""; }
            word+=$c
        fi
    done
    COMP_WORDS+=("$word")
    [[ -z $word && ${line: -1} == : ]] && unset 'COMP_WORDS[-1]'
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _zelbo_sim zelbo-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect_line() {
    local got
    got=$(complete_line "$2")
    if [ "$got" != "$1" ]; then
        echo "FAIL: [$2] gave [$got], expected [$1]" >&2
        failures=$((failures + 1))
    fi
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL: [$*] gave [$got], expected [$want]" >&2
        failures=$((failures + 1))
    fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/days.csv" "$tmp/dummy.txt"

# clang-format off
expect "--eigyo "                               zelbo-sim --ei
expect "report "                                zelbo-sim re
expect "--days --days-csv "                     zelbo-sim --seed 1 --day
expect "--days "                                zelbo-sim report --day
expect "--json "                                zelbo-sim report --j
expect ""                                       zelbo-sim report --history
expect ""                                       zelbo-sim --seed 1 re
expect "初回3･7→4･9交換 初回3･7無制限 "          zelbo-sim --eigyo 初回3
expect "オール無制限 "                           zelbo-sim --eigyo = オ
expect "9:00-10:00 9:00-11:00 9:00-12:00 "      zelbo-sim report --timeservice 9
expect "無制限 "                                 zelbo-sim --giveup ""
expect '\ ３箱 \ ４箱 \ ５箱 \ ６箱 \ ７箱 規制なし ' zelbo-sim --hakokisei ""
expect '\ ５箱 '                                 zelbo-sim --hakokisei '\ ５'
expect ""                                       zelbo-sim --seed ""
expect ""                                       zelbo-sim --kaitensu 2
expect "$tmp/days.csv "                         zelbo-sim --days-csv "$tmp/da"
expect "$tmp/days.csv "                         zelbo-sim report --out = "$tmp/da"
# clang-format on

# Values with ":" in them: bash puts back only what follows the last ":".
touch "$tmp/a:b.csv"
expect_line "00-10:00 00-11:00 00-12:00 "     "zelbo-sim --timeservice 9:00-1"
expect_line "00-10:00 00-11:00 00-12:00 "     "zelbo-sim --timeservice 9:"
expect_line "00-12:00 "                       "zelbo-sim report --timeservice=9:00-12"
expect_line "9:00-10:00 9:00-11:00 9:00-12:00 " "zelbo-sim --timeservice 9"
expect_line ""                                "zelbo-sim --timeservice 9:00-13"
expect_line "b.csv "                          "zelbo-sim --days-csv $tmp/a:"
expect_line "--timeservice "                  "zelbo-sim --eigyo 初回7無制限 --times"

# The options offered are the options the driver's help names, and the
# report mode's are its own plus the premise options.
help_options() {
    "$sim" "$@" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u | tr '\n' ' '
}
offered_options() {
    complete_words "$@" | tr ' ' '\n' | grep -- '^--' | sort -u | tr '\n' ' '
}
driver_help=$(help_options)
expect_same() {
    if [ "$1" != "$2" ]; then
        echo "FAIL: $3: completion offers [$1], help names [$2]" >&2
        failures=$((failures + 1))
    fi
}
expect_same "$(offered_options zelbo-sim --)" "$driver_help" "driver"
premises=$(tr ' ' '\n' <<<"$driver_help" | grep -v -e '^--days' -e '^--history-csv$' \
    -e '^--help$' -e '^--quiet$' -e '^--seed$' -e '^$')
report_help=$( (help_options report | tr ' ' '\n'; echo "$premises") | grep -v '^$' | sort -u |
    tr '\n' ' ')
expect_same "$(offered_options zelbo-sim report --)" "$report_help" "report"

# The saved parlours' names, from the file the driver reads.
export XDG_CONFIG_HOME=$tmp/config
expect ""                                       zelbo-sim --parlour ""
mkdir -p "$XDG_CONFIG_HOME/zelbo"
printf '# saved\n[前回]\nkaitensu = 21\n[店 駅前ホール]\nkasidama = 1円\nkankin = 1\n  [店 北口 2号店]  \r\n[店 駅南]\n' \
    >"$XDG_CONFIG_HOME/zelbo/parlours.conf"
expect '北口\ 2号店 駅前ホール 駅南 '             zelbo-sim --parlour ""
expect '駅前ホール 駅南 '                        zelbo-sim report --parlour 駅
expect '駅前ホール '                             zelbo-sim --parlour = 駅前

# Every list text offered is one the driver takes, as the dialog takes it.
for opt in --eigyo --timeservice --hakokisei --giveup --kasidama; do
    complete_words zelbo-sim "$opt" "" >/dev/null
    for q in "${COMPREPLY[@]}"; do
        eval "v=$q"  # the text as the shell hands it over
        # A cheaper ball needs an exchange rate that does not exceed it.
        if ! "$sim" --seed 1 --days 1 --quiet --kankin 0.5 "$opt" "$v" >/dev/null 2>&1; then
            echo "FAIL: zelbo-sim does not take $opt '$v'" >&2
            failures=$((failures + 1))
        fi
    done
done

[ "$failures" -eq 0 ] && echo "completion checked"
exit $((failures > 0))
