/*
 * Program entry; LemClassifyMain does all the work and gives the exit status.
 */
#include "classify/ClassifyMain.h"

int main(int argc, char** argv) {
    return LemClassifyMain(argc, argv);
}
