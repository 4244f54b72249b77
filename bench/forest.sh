#!/bin/sh
# Error rates of rule forests on ten folds: one rule set, and 25 bags under
# every combination of bag vote (majority, soft), subspace fraction (1,
# 0.75, 0.5) and cuts (learned per fold or per bag). The error rates do not
# depend on the machine; the times do (wall clock of lem over the series).
#
# usage: bench/forest.sh BUILD_DIR OUT_DIR SEED TABLE.isf...
# Prints one line per configuration: table, seed, cuts, subspace, vote,
# overall error rate, seconds of lem.
set -eu
build=$1
out=$2
seed=$3
shift 3
mkdir -p "$out"
for table in "$@"; do
    name=$(basename "$table" .isf)
    numeric=no
    grep -q '(continuous)\|(integer)\|(numbercoded)' "$table" && numeric=yes
    impute=
    grep -q ' ?\|^?' "$table" && impute="--impute mode"
    run() {  # label, then lem-folds options
        label=$1
        shift
        dir="$out/$name-$seed-$label"
        rm -rf "$dir" && mkdir -p "$dir"
        "$build/lem-folds" --seed "$seed" $impute "$@" --out "$dir" "$table" 10 >/dev/null
        start=$(date +%s.%N)
        "$build/lem" "$dir/${name}_cv.cfg" >/dev/null 2>&1
        seconds=$(echo "$(date +%s.%N) - $start" | bc)
        for vote in $votes; do
            rate=$("$build/lem-classify" --vote counts --bag-vote "$vote" "$dir/${name}_cv.cfg" 2>/dev/null |
                sed -n 's/^overall error rate: *\([0-9.]*%\).*/\1/p')
            printf '%s\t%s\t%s\t%s\t%s\t%s\t%.1f\n' "$name" "$seed" "$label" "$subspace" "$vote" "$rate" "$seconds"
        done
    }
    cut=
    [ "$numeric" = yes ] && cut="--discretize entropy"
    subspace=-
    votes=-
    dir="$out/$name-$seed-single"
    rm -rf "$dir" && mkdir -p "$dir"
    "$build/lem-folds" --seed "$seed" $impute $cut --out "$dir" "$table" 10 >/dev/null
    start=$(date +%s.%N)
    "$build/lem" "$dir/${name}_cv.cfg" >/dev/null 2>&1
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    rate=$("$build/lem-classify" --vote counts "$dir/${name}_cv.cfg" | sed -n 's/^overall error rate: *\([0-9.]*%\).*/\1/p')
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%.1f\n' "$name" "$seed" single - - "$rate" "$seconds"
    votes="majority soft"
    for subspace in 1 0.75 0.5; do
        run "fold-cuts" --bag 25 --subspace "$subspace" $cut
        [ "$numeric" = yes ] && run "bag-cuts" --bag 25 --subspace "$subspace" $cut --cuts-per-bag
    done
    rm -rf "$out/$name-$seed-"*
done
