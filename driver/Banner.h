#ifndef LEM_DRIVER_BANNER_H
#define LEM_DRIVER_BANNER_H

// Identifies the program on standard output: "module: title major.minor
// (build date)", then an empty line. An empty title or date leaves its part out;
// the minor number has at least two digits.
void PrintBanner(const char* module, const char* title, const char* buildDate, int major, int minor);

#endif
