#ifndef LEM_CUTS_DISCERNIBILITYCUTS_H
#define LEM_CUTS_DISCERNIBILITYCUTS_H

#include <vector>

// Rough-set cuts over several numeric attributes at once. A cut on an
// attribute separates two examples when both have a value there and the
// values lie on different sides of it. Starting from every pair of examples
// of different classes, the cuts are chosen greedily: each time the cut that
// separates the most pairs not yet separated (on a tie, the earlier column,
// then the lower cut), until no cut separates any pair left, that is until
// every such pair that the values can separate is separated. Cut points lie
// halfway between adjacent distinct values of their column.
//
// columns: the values of each attribute, one per row, missing ones included;
// classes: the class of each row. Returns the cuts of each column in
// increasing order. The work per cut chosen grows with the number of pairs
// left times the number of columns.
std::vector<std::vector<double>> DiscernibilityCuts(const std::vector<std::vector<double>>& columns,
                                                    const std::vector<int>& classes);

#endif
