#!/bin/sh
# The ten-fold study of bagged rule sets in doc/guide.md: for each table, one
# rule set per fold ('lem-folds TABLE.isf 10') against the vote of 10 and of
# 25 rule sets per fold ('lem-folds TABLE.isf 10 --bag B'), each through lem
# and lem-classify; the raw numeric tables Glass and PimaIndiansDiabetes with
# '--discretize entropy'. Prints one Markdown row per table and study: the
# mean error rate (standard deviation) over the ten folds, the rules per fold
# (of all the fold's rule sets together) and the seconds each program took
# (elapsed, as /usr/bin/time measures them).
#
#   bench/bag_study.sh BUILD_DIR DATA_DIR [TABLE...]
#
# BUILD_DIR holds lem, lem-folds and lem-classify; DATA_DIR the tables
# (../shared/data beside the checkout). TABLE defaults to every table of
# DATA_DIR. The folds are written to a temporary folder, with the default
# seed; BAGS="10 25" (the default) chooses the bag sizes.
set -e
. "$(dirname "$0")/study_start.sh"
study_arguments "$@"
bags=${BAGS:-"10 25"}
enter_work_folder

# Runs a program, its output into $2, and prints its elapsed seconds.
timed() {
    out=$1
    shift
    /usr/bin/time -f "%e" -o time.txt "$@" > "$out"
    cat time.txt
}

echo "| table | folds | rule sets per fold | error rate (sd) | rules per fold | lem-folds s | lem s | lem-classify s |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
for table in $tables; do
    options=
    raw_numeric "$table" && options="--discretize entropy"
    for bag in 1 $bags; do
        study="$table-$bag"
        bagging=
        [ "$bag" -gt 1 ] && bagging="--bag $bag"
        folds=$(timed /dev/null "$build/lem-folds" $options $bagging --out "$study" "$data/$table.isf" 10)
        lem=$(timed /dev/null "$build/lem" -q "$study/${table}_cv.cfg")
        classify=$(timed "$study/classify.txt" "$build/lem-classify" "$study/${table}_cv.cfg")
        rules=$(awk '/^Total number of rules/ { sum += $5 } END { print sum }' "$study/lem.log")
        mean=$(awk '/^mean error rate:/ { print $4 }' "$study/classify.txt")
        sd=$(awk '/^standard deviation:/ { print $3 }' "$study/classify.txt")
        echo "| $table | ${options:-plain} | $bag | $mean ($sd) | $(awk "BEGIN { printf \"%.1f\", $rules / 10 }") |" \
             "$folds | $lem | $classify |"
        rm -rf "$study"
    done
done
