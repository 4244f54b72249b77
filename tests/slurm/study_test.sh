#!/bin/sh
# study_test.sh BUILD EXAMPLES: runs a ten-fold bagged study of the glass
# table through the Slurm cluster that SLURM_CONF (or the system's
# configuration) names, with the job array and the scoring job lem-folds
# --slurm writes, and compares its rule files and report byte for byte with
# those of the same study run here, the clock lines of the rule files masked.
# Without a cluster that answers: skipped (status 77), or failed when
# LEM_REQUIRE_SLURM is set.
set -u
build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
limit=${LEM_SLURM_SECONDS:-900}

skip() {
    echo "study_test.sh: $1" >&2
    if [ -n "${LEM_REQUIRE_SLURM:-}" ]; then exit 1; fi
    echo "skipped: no Slurm cluster (make test-slurm starts one)" >&2
    exit 77
}
fail() { echo "study_test.sh: $1" >&2; exit 1; }

command -v sbatch >/dev/null 2>&1 || skip "sbatch not found"
sinfo -h -o %t 2>/dev/null | grep -q . || skip "no Slurm controller answers (sinfo)"

tmp=$(mktemp -d /tmp/lem_slurm_study.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
PATH=$build:$PATH
export PATH

for side in cluster local; do
    mkdir "$tmp/$side"
    cp "$examples/glass.isf" "$tmp/$side/"
    (cd "$tmp/$side" && lem-folds --bag 5 --slurm --per-task 12 --out study glass.isf 10 >/dev/null) ||
        fail "lem-folds failed in $side"
done

# The whole study as a user submits it, from the study folder.
cd "$tmp/cluster/study" || fail "no study folder"
array=$(sbatch --parsable glass_study.sbatch) || fail "sbatch of the array failed"
score=$(sbatch --parsable --dependency=afterok:"$array" glass_score.sbatch) || fail "sbatch of the scoring failed"
waited=0
while squeue -h -j "$array,$score" 2>/dev/null | grep -q .; do
    if squeue -h -j "$score" -o %r 2>/dev/null | grep -q DependencyNeverSatisfied; then
        scancel "$score"
        cat glass_slurm_*.out >&2
        fail "a task of the array failed"
    fi
    [ "$waited" -lt "$limit" ] || { scancel "$array" "$score"; fail "the jobs took over $limit s"; }
    sleep 2
    waited=$((waited + 2))
done
[ -s glass_report.txt ] || { cat glass_slurm_*.out >&2; fail "no report from the scoring job"; }

# The same study run here.
cd "$tmp/local" || fail "no local folder"
lem -q study/glass_cv.cfg >/dev/null || fail "lem failed on the local study"
lem-classify study/glass_cv.cfg > study/glass_report.txt || fail "lem-classify failed on the local study"

mask() { sed -e '/^!\t[A-Z][a-z][a-z] [A-Z][a-z][a-z] /d' -e '/^!\t[0-9][0-9]* s$/d' "$1"; }
count=0
for local in "$tmp"/local/study/glass_bag*_rules.isf; do
    name=$(basename "$local")
    [ -f "$tmp/cluster/study/$name" ] || fail "the cluster wrote no $name"
    mask "$local" > "$tmp/a"
    mask "$tmp/cluster/study/$name" > "$tmp/b"
    cmp -s "$tmp/a" "$tmp/b" || { diff "$tmp/a" "$tmp/b" | head >&2; fail "$name differs"; }
    count=$((count + 1))
done
[ "$count" -eq 50 ] || fail "$count rule files, not 50"
cmp "$tmp/local/study/glass_report.txt" "$tmp/cluster/study/glass_report.txt" || fail "the reports differ"
echo "50 rule files and the report equal to the local run's"
