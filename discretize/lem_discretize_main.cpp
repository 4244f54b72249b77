/*
 * Program entry: hands the arguments to LemDiscretizeMain and exits with its status.
 */
#include "discretize/DiscretizeMain.h"

int main(int argc, char** argv) {
    return LemDiscretizeMain(argc, argv);
}
