#!/bin/sh
# The ten-fold study of fills and votes in doc/guide.md: for each table with
# '?', the folds of 'lem-folds TABLE.isf 10' without a fill, with
# '--impute mode' and with '--impute concept', the rules of lem, and
# lem-classify with '--vote conditions' and '--vote counts'. Prints one
# Markdown row per table and fill: rules per fold (the "Total number of
# rules" of lem's log summed over the passes, over 10) and the mean error
# rate (standard deviation) of each scheme; then, for each fill and scheme,
# the mean of the mean error rates over the tables.
#
#   bench/fill_study.sh BUILD_DIR TABLE.isf...
#
# BUILD_DIR holds lem, lem-folds and lem-classify. The tables with knocked
# out values come from bench/knock_out.py (see doc/guide.md). The folds are
# written to a temporary folder, with the default seed.
set -e
. "$(dirname "$0")/study_start.sh"
build=$(readlink -f "$1")
shift
tables=
for file in "$@"; do tables="$tables $(readlink -f "$file")"; done
enter_work_folder

echo "| table | fill | rules per fold | conditions: error rate (sd) | counts: error rate (sd) |"
echo "|---|---|---:|---:|---:|"
for file in $tables; do
    table=$(basename "$file" .isf)
    for fill in none mode concept; do
        case $fill in
            none) options= ;;
            *) options="--impute $fill" ;;
        esac
        out=$table-$fill
        "$build/lem-folds" $options --out "$out" "$file" 10 > /dev/null
        "$build/lem" -q "$out/${table}_cv.cfg" > /dev/null
        rules=$(awk '/^Total number of rules/ { sum += $5 } END { print sum }' "$out/lem.log")
        row="| $table | $fill | $(awk "BEGIN { printf \"%.1f\", $rules / 10 }") |"
        for vote in conditions counts; do
            "$build/lem-classify" --vote $vote "$out/${table}_cv.cfg" > "$out/$vote.txt"
            mean=$(awk '/^mean error rate:/ { print $4 }' "$out/$vote.txt")
            sd=$(awk '/^standard deviation:/ { print $3 }' "$out/$vote.txt")
            row="$row $mean ($sd) |"
            # The mean again from the pass lines' counts, unrounded.
            awk '/^ *[0-9]+ +[0-9]+ +[0-9]+ +[0-9.]+%$/ { sum += 100 * $3 / $2; n++ } END { printf "%.6f\n", sum / n }' \
                "$out/$vote.txt" >> "$fill-$vote.means"
        done
        echo "$row"
    done
done
for fill in none mode concept; do
    for vote in conditions counts; do
        awk -v what="$fill, $vote" '{ sum += $1 } END { printf "mean of the mean error rates, %s: %.2f%%\n", what, sum / NR }' \
            "$fill-$vote.means"
    done
done
