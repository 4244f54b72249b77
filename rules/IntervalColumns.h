#ifndef LEM_RULES_INTERVALCOLUMNS_H
#define LEM_RULES_INTERVALCOLUMNS_H

#include <vector>

#include "driver/CurrentDataSet.h"

// The point halfway between two adjacent values met, below < above: their
// mean, correctly rounded; when the sum would overflow, half of each added.
// Always above below and at most above, so that below lies under the cut and
// above at or over it, even for neighbouring doubles.
double CutPoint(double below, double above);

// The conditions a data set offers the covering when numeric attributes give
// intervals (NumericConditions::Intervals), built once for a pass from the
// values of CurrentDataSet and shared read-only by the coverings of all its
// goals. One column per attribute that gives conditions, in attribute order,
// its examples coded:
//
// - A cut column, a numeric attribute with at least two values met in the
//   whole table ("?" is no value): the values met in increasing order, the
//   cut points between adjacent ones (cut t between values t and t + 1, see
//   CutPoint), and each example's rank, the position of its value among the
//   values met. Its candidates are the interval below each cut and the one at
//   or above it, and the pair (a = ?).
// - An equality column, any other attribute: each value coded in the order
//   first met in the table, and the number of examples holding it. Its
//   candidates are (attribute, value) pairs, as when numbers give values.
//
// A value that is not a number has no code (NoCode): it is no value met, lies
// in no interval and matches no pair.
class IntervalColumns {
public:
    static constexpr unsigned NoCode = ~0u;
    // A cut column's code of "?".
    static constexpr unsigned MissingCode = ~0u - 1;

    struct Column {
        int attribute;
        bool cut;
        std::vector<unsigned> codes;  // by example
        // Cut columns.
        std::vector<double> values;   // the values met, increasing
        std::vector<double> cuts;     // values.size() - 1 cuts
        std::vector<unsigned> below;  // by cut: the examples whose rank is at most the cut's
        unsigned valued = 0;          // the examples with a value met
        unsigned missing = 0;         // the examples with "?"
        std::vector<unsigned> byRank;    // the examples with a value, by rank, then by example
        std::vector<unsigned> rankAt;    // the rank of each of them
        std::vector<unsigned> unranked;  // the others ("?" or not a number), increasing
        // Equality columns, by code.
        std::vector<double> codeValues;
        std::vector<unsigned> codeCounts;
        std::vector<unsigned> byCode;     // the examples by code (those with one), then by example
        std::vector<unsigned> codeStart;  // by code: where its examples start in byCode; then the end

        // The examples in the block of the cut column's interval of ranks
        // [low, high].
        unsigned RangeCount(unsigned low, unsigned high) const { return RankStart(high + 1) - RankStart(low); }
        // Where the examples of rank r start in byRank.
        unsigned RankStart(unsigned r) const { return r == 0 ? 0 : r <= below.size() ? below[r - 1] : valued; }
        unsigned LastRank() const { return static_cast<unsigned>(values.size()) - 1; }
    };

    // The arrays of data must outlive the columns.
    explicit IntervalColumns(const CurrentDataSetValues& data);
    IntervalColumns(const IntervalColumns&) = delete;
    IntervalColumns& operator=(const IntervalColumns&) = delete;

    const CurrentDataSetValues& DataSet() const { return data; }
    unsigned ExampleCount() const { return exampleCount; }
    const std::vector<Column>& Columns() const { return columns; }
    // The cut columns (places in Columns), increasing.
    const std::vector<unsigned>& CutColumns() const { return cutColumns; }
    // The codes of example e on every cut column, in the order of
    // CutColumns: a covering that takes an example out of a set reads them
    // all at once.
    const unsigned* CutCodes(unsigned e) const { return cutCodes.data() + static_cast<std::size_t>(e) * cutColumns.size(); }

private:
    void MakeCutColumn(Column& column, std::vector<double> met);
    void MakeEqualityColumn(Column& column);

    CurrentDataSetValues data;
    unsigned exampleCount = 0;
    std::vector<Column> columns;
    std::vector<unsigned> cutColumns;
    std::vector<unsigned> cutCodes;  // by example, then cut column
};

#endif
