# shellcheck shell=sh
# What the study scripts of this folder share, sourced by each of them
# (POSIX sh, after 'set -e') before it leaves the folder it was started in.

# Prints the names of the tables (the .isf files, without the extension) of
# the folder $1, separated by spaces.
every_table() {
    for file in "$1"/*.isf; do printf ' %s' "$(basename "$file" .isf)"; done
}

# Reads BUILD_DIR DATA_DIR [TABLE...]: sets build and data to the absolute
# paths of the two folders, and tables to the tables named, or to every
# table of DATA_DIR when none is.
study_arguments() {
    build=$(readlink -f "$1")
    data=$(readlink -f "$2")
    shift 2
    tables=${*:-$(every_table "$data")}
}

# True for the tables of the benchmark data whose numbers are raw (not cut
# into intervals yet): the studies cut them into intervals, or let lem.
raw_numeric() {
    case $1 in
        Glass | PimaIndiansDiabetes) return 0 ;;
        *) return 1 ;;
    esac
}

# Makes a temporary folder, removed when the script exits however it ends,
# and goes into it: the folds and rule files of a study are written there.
# Sets work to its path.
enter_work_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
}
