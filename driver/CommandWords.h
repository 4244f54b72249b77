#ifndef LEM_DRIVER_COMMANDWORDS_H
#define LEM_DRIVER_COMMANDWORDS_H

// The words that stand in for a run (ParseCommandLine): --help and -h
// print the usage and the configuration keys, --version nothing beyond the
// banner. Prints what the command word asks for, after the banner.
void RunCommandWord(const char* argument);

#endif
