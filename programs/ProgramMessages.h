#ifndef LEM_PROGRAMS_PROGRAMMESSAGES_H
#define LEM_PROGRAMS_PROGRAMMESSAGES_H

#include <string>

// The error lines of the companion programs, on standard error, in the form
// "PROGRAM: error: MESSAGE". Each returns the exit status that goes with it.

// A usage error, followed by a pointer to --help: returns 2.
int UsageError(const char* program, const std::string& message);
// What getopt_long returned for an option it could not take (':' for a
// missing argument, '?' for an unknown option), as a usage error: returns 2.
int OptionError(const char* program, int result, const char* option);
// A failed run: returns 1.
int RunError(const char* program, const std::string& message);

#endif
