#!/bin/sh
# Passes side by side: the ten-fold study of 25 bagged rule sets per fold
# ('lem-folds TABLE.isf 10 --bag 25', 250 passes) run through lem on one
# thread and on two (LEM_THREADS=1, 2). Prints one Markdown row per table:
# the passes, the best elapsed seconds of REPEAT runs (default 3) on each
# thread count, as /usr/bin/time measures them, with the processor seconds
# (user and system) of that run, its peak resident set, and the speed-up of
# elapsed time. The rule files and the log of the two runs must be
# the same (the header's date and seconds aside); the script stops otherwise.
#
#   bench/pass_threads.sh BUILD_DIR DATA_DIR [TABLE...]
#
# BUILD_DIR holds lem and lem-folds; DATA_DIR the tables (../shared/data
# beside the checkout). TABLE defaults to DNA. BAGS (default 25) and FOLDS
# (default 10) change the study; THREADS (default "1 2") the thread counts,
# the first of them the reference of the speed-up. The machine should be
# otherwise idle: say how loaded it was (uptime) with the figures.
set -e
. "$(dirname "$0")/study_start.sh"
build=$(readlink -f "$1")
data=$(readlink -f "$2")
shift 2
tables=${*:-DNA}
bags=${BAGS:-25}
folds=${FOLDS:-10}
threads=${THREADS:-"1 2"}
repeat=${REPEAT:-3}
enter_work_folder

# The rule files and log of a study, without the header's date and seconds.
fingerprint() {
    for file in "$1"/*_rules.isf "$1"/lem.log; do
        echo "== $(basename "$file")"
        grep -v -e '^!	[A-Z][a-z][a-z] [A-Z][a-z][a-z] ' -e '^!	[0-9]* s$' "$file"
    done
}

header="| table | passes |"
rule="|---|---:|"
for t in $threads; do
    header="$header $t thread(s) s | cpu s | peak MB |"
    rule="$rule---:|---:|---:|"
done
echo "$header speed-up |"
echo "$rule---:|"
for table in $tables; do
    "$build/lem-folds" "$data/$table.isf" "$folds" --bag "$bags" --out study > /dev/null
    passes=$(awk '/^passes:/ { print $2 }' "study/${table}_cv.cfg")
    row="| $table | $passes |"
    first=
    for t in $threads; do
        best=
        for r in $(seq "$repeat"); do
            LEM_THREADS=$t /usr/bin/time -f "%e %U %S %M" -o time.txt "$build/lem" -q "study/${table}_cv.cfg" \
                > /dev/null
            read -r seconds user system kilobytes < time.txt
            if [ -z "$best" ] || awk "BEGIN { exit !($seconds < $best) }"; then
                best=$seconds
                cpu=$(awk "BEGIN { printf \"%.2f\", $user + $system }")
                peak=$kilobytes
            fi
        done
        fingerprint study > "rules-$t.txt"
        if [ -z "$first" ]; then
            first=$best
            reference=$t
        elif ! cmp -s "rules-$reference.txt" "rules-$t.txt"; then
            echo "$table: the rule files or the log differ between $reference and $t threads" >&2
            exit 1
        fi
        row="$row $best | $cpu | $(awk "BEGIN { printf \"%.0f\", $peak / 1024 }") |"
    done
    echo "$row $(awk "BEGIN { printf \"%.2fx\", $first / $best }") |"
    rm -rf study
done
