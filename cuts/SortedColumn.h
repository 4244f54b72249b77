#ifndef LEM_CUTS_SORTEDCOLUMN_H
#define LEM_CUTS_SORTEDCOLUMN_H

#include <vector>

// The values of one numeric attribute met in a table, in increasing order,
// each with the class of its row: what every cut method starts from. Missing
// values are left out, so "?" never counts as a value. Positions run from 0 to
// Size() - 1; a boundary is a position i > 0 whose value is greater than the
// one before it, the only places where a cut can fall, and CutAt(i) is the
// point halfway between those two values.
class SortedColumn {
public:
    // values: one per row, missing ones included; classes: one class number
    // per row (0 to classCount - 1), or empty when the method needs no classes.
    SortedColumn(const std::vector<double>& values, const std::vector<int>& classes);

    int Size() const { return static_cast<int>(values.size()); }
    double Value(int i) const { return values[i]; }
    int Class(int i) const { return classes[i]; }
    bool IsBoundary(int i) const { return i > 0 && i < Size() && values[i - 1] < values[i]; }
    double CutAt(int i) const { return Midpoint(values[i - 1], values[i]); }

    // The point halfway between a < b, strictly above a and at most b even
    // when the two are neighbouring doubles or the sum would overflow.
    static double Midpoint(double a, double b);

private:
    std::vector<double> values;
    std::vector<int> classes;  // empty when built without classes
};

#endif
