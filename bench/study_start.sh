# What the study scripts of this folder share, sourced by each of them
# (POSIX sh, after 'set -e') before it leaves the folder it was started in.

# Prints the names of the tables (the .isf files, without the extension) of
# the folder $1, separated by spaces.
every_table() {
    for file in "$1"/*.isf; do printf ' %s' "$(basename "$file" .isf)"; done
}

# Makes a temporary folder, removed when the script exits however it ends,
# and goes into it: the folds and rule files of a study are written there.
# Sets work to its path.
enter_work_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
}
