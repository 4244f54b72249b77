/*
 * Entry point of lem: passes the arguments to LemMain and returns its exit status.
 */
#include "driver/LemMain.h"

int main(int argc, char** argv) {
    return LemMain(argc, argv);
}
