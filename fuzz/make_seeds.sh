#!/bin/sh
# Builds the seed corpora of the fuzz targets from the configurations and
# tables of the test fixtures and the examples, next to the hand-written
# seeds in fuzz/seeds/:
#   make_seeds.sh SOURCE_DIR OUT_DIR
# OUT_DIR/config gets every configuration, OUT_DIR/parser every table (of the
# ten folds only the first test fold), and OUT_DIR/run one input of the whole
# run target per configuration: the configuration reading data%d with at most
# three passes, then its tables, each after a line "----" (see RunFuzzer.cpp);
# OUT_DIR/rules gets every rule file the fixtures expect.
# OUT_DIR/cuts and OUT_DIR/fills stay empty: the cuts and fills file targets
# start from fuzz/seeds/cuts and fuzz/seeds/fills.
set -e
src=$1
out=$2
rm -rf "$out"
mkdir -p "$out/config" "$out/parser" "$out/run" "$out/rules" "$out/cuts" "$out/fills"

# The value of key $1 in configuration $2: the first such line, comment and
# trailing blanks cut.
value() {
    sed -n "s/^$1[:; 	][ 	]*\([^!#|]*\).*/\1/p" "$2" | head -n 1 | sed 's/[ 	]*$//'
}

n=0
for cfg in "$src"/tests/fixtures/*/inputs/*.cfg "$src"/examples/*.cfg; do
    [ -f "$cfg" ] || continue
    n=$((n + 1))
    cp "$cfg" "$out/config/seed$n.cfg"
    dir=$(dirname "$cfg")
    in=$(value in "$cfg")
    passes=$(value passes "$cfg")
    case "$in" in *.*) ;; *) in="$in.isf" ;; esac
    [ "$passes" -ge 1 ] 2>/dev/null || continue
    [ "$passes" -le 3 ] || passes=3
    seed="$out/run/seed$n"
    sed -e 's/^in[:; 	].*/in: data%d/' -e "s/^passes[:; 	].*/passes: $passes/" -e 's/^out[:; 	].*/out: rules%d/' \
        "$cfg" > "$seed"
    i=1
    while [ "$i" -le "$passes" ]; do
        table="$dir/$(printf "$in" "$i")"
        [ -f "$table" ] || break
        printf -- '----\n' >> "$seed"
        cat "$table" >> "$seed"
        i=$((i + 1))
    done
    # Whole runs on large tables are too slow to fuzz.
    [ "$(wc -c < "$seed")" -le 8192 ] || rm "$seed"
done

for table in "$src"/tests/fixtures/*/inputs/*.isf "$src"/examples/*.isf; do
    case "$table" in
    */income300_fold1_test.isf) ;;
    *_rules.isf | */income300*.isf) continue ;;
    esac
    n=$((n + 1))
    cp "$table" "$out/parser/seed$n.isf"
done

for rules in "$src"/tests/fixtures/*/expected/*.isf; do
    n=$((n + 1))
    cp "$rules" "$out/rules/seed$n.isf"
done
