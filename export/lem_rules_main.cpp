/*
 * Entry point that passes its arguments to LemRulesMain and returns LemRulesMain's exit status.
 */
#include "export/RulesMain.h"

int main(int argc, char** argv) {
    return LemRulesMain(argc, argv);
}
