#!/bin/sh
# The ten-fold studies of the numeric tables in doc/guide.md: for each table,
# the folds with raw values, with entropy cuts and with intervals chosen by
# lem (numeric: intervals), each run through lem and lem-classify. Prints one
# Markdown row per table and study: mean error rate (standard deviation),
# rules summed over the passes, and rules per fold.
#
#   bench/fold_study.sh BUILD_DIR DATA_DIR [TABLE...]
#
# BUILD_DIR holds lem, lem-folds and lem-classify; DATA_DIR the tables
# (../shared/data beside the checkout). TABLE defaults to "Glass
# PimaIndiansDiabetes". The folds are written to a temporary folder, with
# the default seed, so the figures are those of 'lem-folds TABLE.isf 10'.
set -e
. "$(dirname "$0")/study_start.sh"
build=$(readlink -f "$1")
data=$(readlink -f "$2")
shift 2
tables=${*:-"Glass PimaIndiansDiabetes"}
enter_work_folder

echo "| table | study | error rate (sd) | rules | rules per fold |"
echo "|---|---|---:|---:|---:|"
for table in $tables; do
    for study in raw entropy intervals; do
        case $study in
            raw) options= ;;
            entropy) options="--discretize entropy" ;;
            intervals) options="--intervals" ;;
        esac
        "$build/lem-folds" $options --out "$study" "$data/$table.isf" 10 > /dev/null
        "$build/lem" -q "$study/${table}_cv.cfg" > /dev/null
        rules=$(awk '/^Total number of rules/ { sum += $5 } END { print sum }' "$study/lem.log")
        "$build/lem-classify" "$study/${table}_cv.cfg" > "$study/classify.txt"
        mean=$(awk '/^mean error rate:/ { print $4 }' "$study/classify.txt")
        sd=$(awk '/^standard deviation:/ { print $3 }' "$study/classify.txt")
        echo "| $table | $study | $mean ($sd) | $rules | $(awk "BEGIN { printf \"%.1f\", $rules / 10 }") |"
    done
done
