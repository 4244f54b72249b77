#!/bin/sh
# The ten-fold study of lem-classify's --partial schemes in doc/guide.md: for
# each table, the folds of 'lem-folds TABLE.isf 10' (the raw numeric tables
# Glass and PimaIndiansDiabetes once with '--intervals' and once with
# '--discretize entropy'), one rule set per fold by lem, and lem-classify with
# each --vote and each --partial. Prints one Markdown row per table and
# cutting: the mean error rate of all and closest under each vote, and the
# examples decided by partial matches.
#
#   bench/partial_study.sh BUILD_DIR DATA_DIR [TABLE...]
#
# BUILD_DIR holds lem, lem-folds and lem-classify; DATA_DIR the tables
# (../shared/data beside the checkout). TABLE defaults to every table of
# DATA_DIR. The folds are written to a temporary folder, with the default
# seed.
set -e
. "$(dirname "$0")/study_start.sh"
study_arguments "$@"
enter_work_folder

echo "| table | folds | conditions: all | conditions: closest | counts: all | counts: closest | partial matches |"
echo "|---|---|---:|---:|---:|---:|---:|"
for table in $tables; do
    cuttings=plain
    raw_numeric "$table" && cuttings="--intervals --discretize=entropy"
    for cutting in $cuttings; do
        options=$(echo "$cutting" | sed 's/^plain$//; s/=/ /')
        out="$table$(echo "$cutting" | tr -d ' =-')"
        "$build/lem-folds" $options --out "$out" "$data/$table.isf" 10 > /dev/null
        "$build/lem" -q "$out/${table}_cv.cfg" > /dev/null
        row="| $table | ${options:-plain} |"
        for vote in conditions counts; do
            for partial in all closest; do
                "$build/lem-classify" --vote $vote --partial $partial --json "$out/$vote-$partial.json" \
                    "$out/${table}_cv.cfg" > "$out/$vote-$partial.txt"
                mean=$(awk '/^mean error rate:/ { print $4 }' "$out/$vote-$partial.txt")
                row="$row $mean |"
            done
        done
        partial=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["decided_by"]["partial_match"])' \
            "$out/conditions-all.json")
        echo "$row $partial |"
    done
done
