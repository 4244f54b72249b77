#!/bin/sh
# The ten-fold study of lem-classify's voting schemes in doc/guide.md: for each
# table, the folds of 'lem-folds TABLE.isf 10' (with '--discretize entropy'
# for the raw numeric tables Glass and PimaIndiansDiabetes), the rules of lem,
# and lem-classify with '--vote conditions' and '--vote counts'. Prints one
# Markdown row per table: the mean error rate (standard deviation) of each
# scheme and how many examples the two schemes predict differently, then
# the mean of each scheme's mean error rates over the tables.
#
#   bench/vote_study.sh BUILD_DIR DATA_DIR [TABLE...]
#
# BUILD_DIR holds lem, lem-folds and lem-classify; DATA_DIR the tables
# (../shared/data beside the checkout). TABLE defaults to every table of
# DATA_DIR. The folds are written to a temporary folder, with the default
# seed.
set -e
. "$(dirname "$0")/study_start.sh"
study_arguments "$@"
enter_work_folder

echo "| table | folds | conditions: error rate (sd) | counts: error rate (sd) | predicted otherwise |"
echo "|---|---|---:|---:|---:|"
for table in $tables; do
    options=
    raw_numeric "$table" && options="--discretize entropy"
    "$build/lem-folds" $options --out "$table" "$data/$table.isf" 10 > /dev/null
    "$build/lem" -q "$table/${table}_cv.cfg" > /dev/null
    row="| $table | ${options:-plain} |"
    for vote in conditions counts; do
        "$build/lem-classify" --vote $vote --predictions "$table/$vote.csv" "$table/${table}_cv.cfg" > "$table/$vote.txt"
        mean=$(awk '/^mean error rate:/ { print $4 }' "$table/$vote.txt")
        sd=$(awk '/^standard deviation:/ { print $3 }' "$table/$vote.txt")
        row="$row $mean ($sd) |"
        # The mean again from the pass lines' counts, unrounded.
        awk '/^ *[0-9]+ +[0-9]+ +[0-9]+ +[0-9.]+%$/ { sum += 100 * $3 / $2; n++ } END { printf "%.6f\n", sum / n }' \
            "$table/$vote.txt" >> "$vote.means"
    done
    # The predicted class is the fourth field; no class name of the tables holds a comma.
    otherwise=$(paste -d '\n' "$table/conditions.csv" "$table/counts.csv" |
                awk -F, 'NR % 2 == 1 { p = $4 } NR % 2 == 0 && NR > 2 && $4 != p { n++ } END { print n + 0 }')
    echo "$row $otherwise |"
done
for vote in conditions counts; do
    awk -v vote=$vote '{ sum += $1 } END { printf "mean of the mean error rates, %s: %.2f%%\n", vote, sum / NR }' "$vote.means"
done
