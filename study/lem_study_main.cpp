/*
 * Entry point that passes argc and argv to LemStudyMain and returns its status.
 */
#include "study/StudyMain.h"

int main(int argc, char** argv) {
    return LemStudyMain(argc, argv);
}
