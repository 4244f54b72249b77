/*
 * Program entry; LemFoldsMain does all the work and gives the exit status.
 */
#include "classify/FoldsMain.h"

int main(int argc, char** argv) {
    return LemFoldsMain(argc, argv);
}
