/*
 * Builds the interval view of a data set once for a pass. Each attribute that gives conditions
 * becomes a cut column if it is numeric with at least two distinct values met, and an equality
 * column otherwise. Both kinds are filled by counting sort, so each rank's or code's examples are
 * listed in increasing order, and the pair columns point into the tables once they are complete.
 */
#include "rules/IntervalColumns.h"

#include <algorithm>
#include <cmath>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "rules/ValueIndex.h"

double CutPoint(double below, double above) {
    double middle = (below + above) / 2;
    // A sum near the largest double overflows to infinity; halving each value first keeps it
    // finite, e.g. -DBL_MAX and DBL_MAX give 0.
    if (!std::isfinite(middle)) middle = below / 2 + above / 2;
    // Between neighbouring doubles the mean rounds to one of them; when that is below, above is
    // used so that below still lies under the cut.
    if (!(middle > below) || middle > above) middle = above;
    return middle;
}

IntervalColumns::IntervalColumns(const CurrentDataSetValues& dataSet) : data(dataSet) {
    const AttributeInfo* infos = data.descriptors;
    // An empty table leaves every column list empty, so CoverGoals falls back to value blocks.
    if (data.attributeCount <= 0 || data.exampleCount <= 0 || !data.examples || !infos) return;
    exampleCount = static_cast<unsigned>(data.exampleCount);
    // Which table holds each column, in attribute order: the pair columns
    // point into both once they are complete.
    std::vector<bool> isCut;
    for (int j = 0; j < data.attributeCount; ++j) {
        if (!GivesConditions(infos[j])) continue;
        std::vector<double> met;
        if (KindInfo(infos[j].GetKind()).numeric) {
            for (unsigned e = 0; e < exampleCount; ++e) {
                const double v = data.examples[e].GetValue(j);
                // v == v skips a value that is not a number; "?" is left out too, so only real
                // values count toward the two a cut column needs.
                if (v == v && !IsMissing(v)) met.push_back(v);
            }
            std::sort(met.begin(), met.end());
            met.erase(std::unique(met.begin(), met.end()), met.end());
        }
        // A non-numeric attribute leaves met empty, so it becomes an equality column, as does a
        // numeric one with a single distinct value.
        isCut.push_back(met.size() >= 2);
        if (isCut.back())
            MakeCutColumn(j, std::move(met));
        else
            MakeEqualityColumn(j);
    }
    // The pointers are taken only after both vectors have stopped growing, because a reallocation
    // would leave pointers taken earlier dangling.
    std::size_t nextCut = 0, nextEquality = 0;
    for (bool cut : isCut) {
        if (cut) {
            const CutColumn& column = cutColumns[nextCut++];
            pairColumns.push_back(
                {column.attribute, column.codes.data(), MissingCode, 1, column.missing.data(), column.missingStart});
        } else {
            const EqualityColumn& column = equalityColumns[nextEquality++];
            pairColumns.push_back({column.attribute, column.codes.data(), 0,
                                   static_cast<unsigned>(column.codeStart.size() - 1), column.byCode.data(),
                                   column.codeStart.data()});
        }
    }
    // The codes are stored example by example: with 3 cut columns, example 4's codes sit at 12, 13
    // and 14, so CutCodes(e) reads them in one run.
    const std::size_t m = cutColumns.size();
    cutCodes.resize(static_cast<std::size_t>(exampleCount) * m);
    for (std::size_t k = 0; k < m; ++k) {
        const std::vector<unsigned>& codes = cutColumns[k].codes;
        for (unsigned e = 0; e < exampleCount; ++e) cutCodes[e * m + k] = codes[e];
    }
}

void IntervalColumns::MakeCutColumn(int attribute, std::vector<double> met) {
    cutColumns.emplace_back();
    CutColumn& column = cutColumns.back();
    column.attribute = attribute;
    column.values = std::move(met);
    const std::vector<double>& values = column.values;
    // n values give n - 1 cuts; values 1, 2, 3 give cuts 1.5 and 2.5.
    for (std::size_t t = 0; t + 1 < values.size(); ++t) column.cuts.push_back(CutPoint(values[t], values[t + 1]));
    std::vector<unsigned> perRank(values.size(), 0);
    column.codes.resize(exampleCount);
    for (unsigned e = 0; e < exampleCount; ++e) {
        const double v = data.examples[e].GetValue(attribute);
        unsigned code = NoCode;
        if (IsMissing(v)) {
            code = MissingCode;
            column.missing.push_back(e);
        } else if (v == v) {
            // values holds every real value of the column in sorted order, so lower_bound finds v
            // itself and its index is the rank.
            code = static_cast<unsigned>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
            ++perRank[code];
            ++column.valued;
        }
        column.codes[e] = code;
    }
    // The single pair (a = ?) covers all of missing, from 0 to its size.
    column.missingStart[1] = static_cast<unsigned>(column.missing.size());
    unsigned sum = 0;
    // Running totals over the ranks below the last one: ranks 0, 1, 2 holding 1, 1 and 2 examples
    // give below = 1, 2.
    for (std::size_t t = 0; t < column.cuts.size(); ++t) column.below.push_back(sum += perRank[t]);
    // The examples by rank, counted into place.
    std::vector<unsigned> next(values.size(), 0);
    // Each rank starts where the ranks below it end (0, 1, 2 in that example), and placing
    // examples in order keeps each rank sorted, giving byRank = 1, 4, 0, 3.
    for (std::size_t r = 1; r < values.size(); ++r) next[r] = column.below[r - 1];
    column.byRank.resize(column.valued);
    column.rankAt.resize(column.valued);
    for (unsigned e = 0; e < exampleCount; ++e) {
        const unsigned code = column.codes[e];
        if (code < MissingCode) {
            column.rankAt[next[code]] = code;
            column.byRank[next[code]++] = e;
        } else {
            column.unranked.push_back(e);
        }
    }
}

void IntervalColumns::MakeEqualityColumn(int attribute) {
    equalityColumns.emplace_back();
    EqualityColumn& column = equalityColumns.back();
    column.attribute = attribute;
    column.codes.resize(exampleCount);
    ValueIndex index;
    std::vector<unsigned> codeCounts;
    for (unsigned e = 0; e < exampleCount; ++e) {
        const double v = data.examples[e].GetValue(attribute);
        unsigned code = NoCode;
        // Only a value that is not a number gets NoCode here; "?" gets a code like any other
        // value.
        if (v == v) {
            code = index.Add(v, static_cast<unsigned>(codeCounts.size()));
            // A new value is given the next code, codeCounts.size(), and that code starts a new
            // count.
            if (code == codeCounts.size()) codeCounts.push_back(0);
            ++codeCounts[code];
        }
        column.codes[e] = code;
    }
    column.codeStart.assign(codeCounts.size() + 1, 0);
    // Prefix sums of the counts: counts 3, 2 give codeStart = 0, 3, 5, and the last entry is the
    // size of byCode.
    for (std::size_t c = 0; c < codeCounts.size(); ++c) column.codeStart[c + 1] = column.codeStart[c] + codeCounts[c];
    std::vector<unsigned> next(column.codeStart.begin(), column.codeStart.end() - 1);
    column.byCode.resize(column.codeStart.back());
    // Each example goes to the next free slot of its code, so codes 0, 1, 0, 1, 0 give byCode = 0,
    // 2, 4, 1, 3.
    for (unsigned e = 0; e < exampleCount; ++e)
        if (column.codes[e] != NoCode) column.byCode[next[column.codes[e]]++] = e;
}
