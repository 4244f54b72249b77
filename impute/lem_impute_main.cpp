/*
 * Passes the arguments to LemImputeMain and returns its exit status.
 */
#include "impute/ImputeMain.h"

int main(int argc, char** argv) {
    return LemImputeMain(argc, argv);
}
