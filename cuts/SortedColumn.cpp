/*
 * Builds the sorted, missing-free column that every cut method reads, and the midpoint used for
 * each cut point. The constructor sorts row indices rather than values, so each value keeps the
 * class of its own row.
 */
#include "cuts/SortedColumn.h"

#include <algorithm>
#include <cmath>

#include "isf/TExample.h"

SortedColumn::SortedColumn(const std::vector<double>& column, const std::vector<int>& rowClasses) {
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(column.size()); ++r)
        if (!IsMissing(column[r])) rows.push_back(r);
    // The sort is stable, so equal values keep their row order, and their classes come out in a
    // fixed order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return column[a] < column[b]; });
    values.reserve(rows.size());
    for (int r : rows) values.push_back(column[r]);
    if (!rowClasses.empty()) {
        classes.reserve(rows.size());
        for (int r : rows) classes.push_back(rowClasses[r]);
    }
}

double SortedColumn::Midpoint(double a, double b) {
    double middle = a + (b - a) / 2;
    if (!std::isfinite(middle)) middle = a / 2 + b / 2;
    // When a and b are neighbouring doubles, the halfway sum can round back to a; b is then taken,
    // so the cut stays strictly above a.
    if (!(middle > a) || middle > b) middle = b;
    return middle;
}
