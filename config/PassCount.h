#ifndef LEM_CONFIG_PASSCOUNT_H
#define LEM_CONFIG_PASSCOUNT_H

// The number of passes from the text of the "passes" key: atoi's reading
// (blanks, sign, digits up to the first other character; none gives 0),
// except that a number outside the 32-bit range gives 0 instead of undefined
// behaviour, so that it is rejected like any other bad count.
int ParsePasses(const char* text);

#endif
