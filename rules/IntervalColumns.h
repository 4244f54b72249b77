#ifndef LEM_RULES_INTERVALCOLUMNS_H
#define LEM_RULES_INTERVALCOLUMNS_H

#include <cstddef>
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
// goals. Each attribute that gives conditions is a column of one of two
// kinds, its examples coded:
//
// - A cut column, a numeric attribute with at least two values met in the
//   whole table ("?" is no value): the values met in increasing order, the
//   cut points between adjacent ones (cut t between values t and t + 1, see
//   CutPoint), and each example's rank, the position of its value among the
//   values met. Its candidates are the interval below each cut and the one at
//   or above it, and the pair (a = ?).
// - An equality column, any other attribute: each value coded in the order
//   first met in the table. Its candidates are (attribute, value) pairs, as
//   when numbers give values.
//
// Both kinds offer their pairs alike (PairColumn), one pair column per
// column in attribute order. A value that is not a number has no code
// (NoCode): it is no value met, lies in no interval and matches no pair.
class IntervalColumns {
public:
    static constexpr unsigned NoCode = ~0u;
    // A cut column's code of "?".
    static constexpr unsigned MissingCode = ~0u - 1;

    struct CutColumn {
        int attribute;
        std::vector<unsigned> codes;        // by example: the rank, MissingCode or NoCode
        std::vector<double> values;         // the values met, increasing
        std::vector<double> cuts;           // values.size() - 1 cuts
        std::vector<unsigned> below;        // by cut: the examples whose rank is at most the cut's
        unsigned valued = 0;                // the examples with a value met
        std::vector<unsigned> byRank;       // the examples with a value, by rank, then by example
        std::vector<unsigned> rankAt;       // the rank of each of them
        std::vector<unsigned> unranked;     // the others ("?" or not a number), increasing
        std::vector<unsigned> missing;      // the examples with "?", increasing
        unsigned missingStart[2] = {0, 0};  // the one pair's examples in missing: all

        // The examples in the block of the interval of ranks [low, high].
        unsigned RangeCount(unsigned low, unsigned high) const { return RankStart(high + 1) - RankStart(low); }
        // Where the examples of rank r start in byRank.
        unsigned RankStart(unsigned r) const { return r == 0 ? 0 : r <= below.size() ? below[r - 1] : valued; }
        unsigned LastRank() const { return static_cast<unsigned>(values.size()) - 1; }
    };

    struct EqualityColumn {
        int attribute;
        std::vector<unsigned> codes;      // by example: the code of its value, or NoCode
        std::vector<unsigned> byCode;     // the examples by code (those with one), then by example
        std::vector<unsigned> codeStart;  // by code: where its examples start in byCode; then the end
    };

    // The pairs a column offers: pair p (from 0, below pairCount) holds the
    // examples whose code is codeBase + p, listed in examples from start[p]
    // to start[p + 1]. An equality column offers one pair a value
    // (codeBase 0), a cut column the pair (a = ?) alone (codeBase
    // MissingCode). The arrays are the column's own.
    struct PairColumn {
        int attribute;
        const unsigned* codes;
        unsigned codeBase;
        unsigned pairCount;
        const unsigned* examples;
        const unsigned* start;

        // The pair of example e's value; pairCount or more when it has none.
        unsigned PairOf(unsigned e) const { return codes[e] - codeBase; }
        unsigned BlockCount(unsigned p) const { return start[p + 1] - start[p]; }
    };

    // The arrays of data must outlive the columns.
    explicit IntervalColumns(const CurrentDataSetValues& data);
    IntervalColumns(const IntervalColumns&) = delete;
    IntervalColumns& operator=(const IntervalColumns&) = delete;

    const CurrentDataSetValues& DataSet() const { return data; }
    unsigned ExampleCount() const { return exampleCount; }
    // The cut columns in attribute order; a cut column's place here is its
    // number everywhere in the covering.
    const std::vector<CutColumn>& CutColumns() const { return cutColumns; }
    const std::vector<EqualityColumn>& EqualityColumns() const { return equalityColumns; }
    // Every column's pairs, in attribute order.
    const std::vector<PairColumn>& PairColumns() const { return pairColumns; }
    // The codes of example e on every cut column, in the order of
    // CutColumns: a covering that takes an example out of a set reads them
    // all at once.
    const unsigned* CutCodes(unsigned e) const {
        return cutCodes.data() + static_cast<std::size_t>(e) * cutColumns.size();
    }

private:
    void MakeCutColumn(int attribute, std::vector<double> met);
    void MakeEqualityColumn(int attribute);

    CurrentDataSetValues data;
    unsigned exampleCount = 0;
    std::vector<CutColumn> cutColumns;
    std::vector<EqualityColumn> equalityColumns;
    std::vector<PairColumn> pairColumns;
    std::vector<unsigned> cutCodes;  // by example, then cut column
};

#endif
