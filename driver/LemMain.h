#ifndef LEM_DRIVER_LEMMAIN_H
#define LEM_DRIVER_LEMMAIN_H

// The whole run of "lem [-q] CONFIG": start-up, configuration, then one pass per
// configured data file. Returns the exit status (0 after the last pass, 1 on
// an error that returns); some errors end the process from deeper down.
int LemMain(int argc, char** argv);

#endif
