#ifndef LEM_DISCRETIZE_DISCRETIZEMAIN_H
#define LEM_DISCRETIZE_DISCRETIZEMAIN_H

// lem-discretize: reads a table, cuts every numeric condition attribute into
// intervals (learned by a method, or read from a cuts file) and writes the
// table with those attributes as ordered lists of intervals. Returns the exit
// status: 0 on success, 1 on a failed run, 2 on a usage error.
int LemDiscretizeMain(int argc, char** argv);

#endif
