#ifndef LEM_CUTS_ENTROPYCUTS_H
#define LEM_CUTS_ENTROPYCUTS_H

#include <vector>

#include "cuts/SortedColumn.h"

// Supervised cuts by recursive binary splits. Each part of the column is cut
// at the boundary that minimises the class entropy of the two sides weighted
// by their sizes (among boundaries within 1e-12 of the least, the lowest), and
// the cut is kept only when its gain passes the minimum-description-length
// test:
//   gain > (log2(N - 1) + log2(3^k - 2) - (k Ent(S) - k1 Ent(S1) - k2 Ent(S2))) / N
// (N values in the part S, k classes in S, k1 and k2 in the sides S1 and S2,
// entropies in bits); the two sides are then split in the same way. The
// column must have been built with classes 0 to classCount - 1. Returns the
// cuts in increasing order, none when no split passes.
std::vector<double> EntropyCuts(const SortedColumn& column, int classCount);

#endif
