/*
 * Program entry that passes argc and argv to LemFoldsMain and returns its status.
 */
#include "folds/FoldsMain.h"

int main(int argc, char** argv) {
    return LemFoldsMain(argc, argv);
}
