#ifndef LEM_DRIVER_COMMANDWORDS_H
#define LEM_DRIVER_COMMANDWORDS_H

// The words that stand in for a configuration file as the first argument:
// --help and -h print the usage and the configuration keys, --version
// nothing beyond the banner. Only these exact words count; any other argument
// names a configuration file.
bool IsCommandWord(const char* argument);

// -q or --quiet, exactly, as the first argument: the configuration file is
// then the second, and the console keeps only the lines that also go to the
// log (SetQuietConsole).
bool IsQuietWord(const char* argument);

// Prints what the command word asks for, after the banner.
void RunCommandWord(const char* argument);

#endif
