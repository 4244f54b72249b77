#!/bin/sh
# Installs lem and its companion programs from the build tree into a
# temporary prefix, then runs the installed lem on the ten-fold example from a
# third directory, as a user would after make install, and the installed
# lem-classify and lem-rules on the rules it wrote, and the installed
# lem-discretize and lem-impute on a small table. Checks that the runs end with status 0,
# that the log lands beside the configuration file (not beside the
# executable, not in the current directory), that every pass wrote a complete
# rule file, that the series is scored, and that the installed manual pages
# render without warnings.
#
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake=$1
build=$2
source=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$(mktemp -d) || fail "mktemp"
data=$(mktemp -d) || fail "mktemp"
elsewhere=$(mktemp -d) || fail "mktemp"
trap 'rm -rf "$prefix" "$data" "$elsewhere"' EXIT

# lem-rules is built when the JSON library is there.
programs="lem lem-classify lem-folds lem-discretize lem-impute"
[ ! -x "$build/lem-rules" ] || programs="$programs lem-rules"

# Only the component: its manifest (install_manifest_lem.txt) leaves the one
# of a real make install, which make uninstall reads, alone.
if ! output=$("$cmake" --install "$build" --prefix "$prefix" --component lem 2>&1); then
    echo "$output"
    fail "cmake --install into $prefix"
fi
for program in $programs; do
    [ -x "$prefix/bin/$program" ] || fail "no executable $prefix/bin/$program"
    [ -f "$prefix/share/man/man1/$program.1" ] || fail "no manual page $prefix/share/man/man1/$program.1"
done
"$prefix/bin/lem-folds" --version | grep -q '^lem-folds ' || fail "the installed lem-folds does not run"

# The configuration names its tables relative to the current directory; run
# from elsewhere, it needs their full paths.
cp "$source"/examples/income300_fold*.isf "$data"/ || fail "copy the fold files"
sed -E "s#^(in|out|test):([[:space:]]*)#\1:\2$data/#" "$source/examples/income300_cv.cfg" >"$data/folds.cfg" ||
    fail "write folds.cfg"
grep -q "^in:[[:space:]]*$data/income300_fold%d_train.isf\$" "$data/folds.cfg" || fail "in template not rewritten"
grep -q "^out:[[:space:]]*$data/income300_fold%d_rules.isf\$" "$data/folds.cfg" || fail "out template not rewritten"
grep -q "^test:[[:space:]]*$data/income300_fold%d_test.isf\$" "$data/folds.cfg" || fail "test template not rewritten"

output=$(cd "$elsewhere" && "$prefix/bin/lem" "$data/folds.cfg" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    echo "$output"
    fail "the installed lem exited with status $status"
fi

[ -f "$data/lem.log" ] || fail "no lem.log beside the configuration file"
[ ! -e "$prefix/bin/lem.log" ] || fail "lem.log written beside the executable"
[ -z "$(ls -A "$elsewhere")" ] || fail "files written in the current directory: $(ls -A "$elsewhere")"
[ "$(grep -c '^Total number of rules ' "$data/lem.log")" -eq 10 ] || fail "lem.log does not hold 10 rule totals"

tab=$(printf '\t')
for n in 1 2 3 4 5 6 7 8 9 10; do
    rules="$data/income300_fold${n}_rules.isf"
    [ -f "$rules" ] || fail "no rule file $rules"
    [ "$(sed -n 2p "$rules")" = "!$tab$data/income300_fold${n}_train.isf" ] ||
        fail "$rules does not name income300_fold${n}_train.isf"
    grep -q '^rule 1\. ' "$rules" || fail "$rules holds no rule"
    [ "$(tail -n 1 "$rules")" = "**END" ] || fail "$rules does not end with **END"
done

output=$(cd "$elsewhere" && "$prefix/bin/lem-classify" "$data/folds.cfg" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    echo "$output"
    fail "the installed lem-classify exited with status $status"
fi
echo "$output" | grep -q '^overall error rate: .* in 300 examples' || fail "lem-classify did not score 300 examples"

if [ -x "$prefix/bin/lem-rules" ]; then
    output=$(cd "$elsewhere" && "$prefix/bin/lem-rules" "$data/income300_fold1_rules.isf" 2>&1) ||
        fail "the installed lem-rules failed: $output"
    [ "$(echo "$output" | sed -n 1p | cut -d, -f1-4)" = "number,kind,conditions,decisions" ] ||
        fail "lem-rules wrote no CSV header row"
    [ "$(echo "$output" | wc -l)" -eq $(($(grep -c '^rule ' "$data/income300_fold1_rules.isf") + 1)) ] ||
        fail "lem-rules did not write one row per rule"
fi

# The manual pages, when a formatter is at hand.
for program in $programs; do
    page="$prefix/share/man/man1/$program.1"
    if command -v man >/dev/null 2>&1; then
        text=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$page" 2>"$data/man.err") || fail "man -l $page"
        [ ! -s "$data/man.err" ] || fail "man -l warns: $(cat "$data/man.err")"
        echo "$text" | grep -q "^NAME" || fail "man -l shows no NAME section"
    elif command -v groff >/dev/null 2>&1; then
        warnings=$(groff -ww -man -z "$page" 2>&1)
        [ -z "$warnings" ] || fail "groff warns: $warnings"
    else
        echo "neither man nor groff found: manual page not rendered"
    fi
done

# The discretizer runs from the installed place too, writing only its output.
printf '**ATTRIBUTES\nx: (continuous)\nc: [a, b]\ndecision: c\n**EXAMPLES\n1 a\n2 a\n3 b\n4 b\n**END\n' \
    >"$data/numeric.isf" || fail "write numeric.isf"
output=$(cd "$elsewhere" && "$prefix/bin/lem-discretize" "$data/numeric.isf" "$data/numeric_d.isf" 2>&1) ||
    fail "the installed lem-discretize failed: $output"
grep -q '^x: <\.\.2\.5, 2\.5\.\.>$' "$data/numeric_d.isf" || fail "numeric_d.isf lacks the intervals of x"
[ -z "$(ls -A "$elsewhere")" ] || fail "lem-discretize wrote in the current directory: $(ls -A "$elsewhere")"

# So does the filler of missing values.
printf '**ATTRIBUTES\nx: (continuous)\nc: [a, b]\ndecision: c\n**EXAMPLES\n1 a\n? a\n4 b\n**END\n' \
    >"$data/missing.isf" || fail "write missing.isf"
output=$(cd "$elsewhere" && "$prefix/bin/lem-impute" "$data/missing.isf" "$data/missing_f.isf" 2>&1) ||
    fail "the installed lem-impute failed: $output"
grep -q '^2\.5 a$' "$data/missing_f.isf" || fail "missing_f.isf lacks the fill of x"
[ -z "$(ls -A "$elsewhere")" ] || fail "lem-impute wrote in the current directory: $(ls -A "$elsewhere")"
echo "PASS"
