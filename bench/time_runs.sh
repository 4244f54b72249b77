#!/bin/sh
# Times whole runs of lem with GNU time (/usr/bin/time -v) on the tables of
# the performance table in bench/README.md: the real tables of a data folder
# and synthetic ones written by its make_scaled.py. Each run is repeated and
# the median wall time and peak resident set are printed, at each thread
# count given (LEM_THREADS).
#
#   bench/time_runs.sh LEM DATA_DIR [RUNS] [THREADS...]
#
# LEM is the program, DATA_DIR the folder with the real tables, their .cfg
# files and make_scaled.py (../shared/data beside the checkout). Tables are
# copied to a temporary folder, so nothing is written beside them. RUNS
# defaults to 5, THREADS to "1 2". Set SCALED_SIZES to choose the synthetic
# sizes (default "10000 100000 1000000").
set -e
lem=$(readlink -f "$1")
data=$(readlink -f "$2")
runs=${3:-5}
shift 2
[ $# -gt 0 ] && shift
threads=${*:-"1 2"}
sizes=${SCALED_SIZES:-"10000 100000 1000000"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$data/make_scaled.py" --outdir "$work" --n $sizes > /dev/null
python3 "$data/make_scaled.py" --outdir "$work" --n 5000 --a 57 --k 250 --c 2 > /dev/null
cp "$data"/LetterRecognition_d.* "$data"/Income.* "$work"/

tables="LetterRecognition_d Income syn_N5000_A57_K250_C2"
for n in $sizes; do tables="$tables syn_N${n}_A20_K5_C3"; done

printf '%-28s %7s %10s %10s\n' table threads "wall s" "peak MB"
for table in $tables; do
    for t in $threads; do
        : > "$work/times"
        i=0
        while [ $i -lt "$runs" ]; do
            (cd "$work" && LEM_THREADS=$t /usr/bin/time -v "$lem" "$table.cfg" > /dev/null 2> "$work/time.txt")
            wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" |
                   awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
            kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
            echo "$wall $kb" >> "$work/times"
            i=$((i + 1))
        done
        sort -n "$work/times" | awk -v name="$table" -v t="$t" \
            '{ w[NR] = $1; m[NR] = $2 } END { k = int((NR + 1) / 2); printf "%-28s %7s %10.2f %10.1f\n", name, t, w[k], m[k] / 1024 }'
    done
done
