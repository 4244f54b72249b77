#include "rules/IntervalColumns.h"

#include <algorithm>
#include <cmath>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "rules/ValueIndex.h"

double CutPoint(double below, double above) {
    double middle = (below + above) / 2;
    if (!std::isfinite(middle)) middle = below / 2 + above / 2;
    if (!(middle > below) || middle > above) middle = above;
    return middle;
}

IntervalColumns::IntervalColumns(const CurrentDataSetValues& dataSet) : data(dataSet) {
    const AttributeInfo* infos = data.descriptors;
    if (data.attributeCount <= 0 || data.exampleCount <= 0 || !data.examples || !infos) return;
    exampleCount = static_cast<unsigned>(data.exampleCount);
    for (int j = 0; j < data.attributeCount; ++j) {
        if (!GivesConditions(infos[j])) continue;
        columns.emplace_back();
        Column& column = columns.back();
        column.attribute = j;
        std::vector<double> met;
        if (KindInfo(infos[j].GetKind()).numeric) {
            for (unsigned e = 0; e < exampleCount; ++e) {
                const double v = data.examples[e].GetValue(j);
                if (v == v && !IsMissing(v)) met.push_back(v);
            }
            std::sort(met.begin(), met.end());
            met.erase(std::unique(met.begin(), met.end()), met.end());
        }
        if (met.size() >= 2)
            MakeCutColumn(column, std::move(met));
        else
            MakeEqualityColumn(column);
    }
    for (unsigned c = 0; c < columns.size(); ++c)
        if (columns[c].cut) cutColumns.push_back(c);
    cutCodes.resize(static_cast<std::size_t>(exampleCount) * cutColumns.size());
    for (std::size_t k = 0; k < cutColumns.size(); ++k) {
        const std::vector<unsigned>& codes = columns[cutColumns[k]].codes;
        for (unsigned e = 0; e < exampleCount; ++e) cutCodes[e * cutColumns.size() + k] = codes[e];
    }
}

void IntervalColumns::MakeCutColumn(Column& column, std::vector<double> met) {
    column.cut = true;
    column.values = std::move(met);
    const std::vector<double>& values = column.values;
    for (std::size_t t = 0; t + 1 < values.size(); ++t) column.cuts.push_back(CutPoint(values[t], values[t + 1]));
    std::vector<unsigned> perRank(values.size(), 0);
    column.codes.resize(exampleCount);
    for (unsigned e = 0; e < exampleCount; ++e) {
        const double v = data.examples[e].GetValue(column.attribute);
        unsigned code = NoCode;
        if (IsMissing(v)) {
            code = MissingCode;
            ++column.missing;
        } else if (v == v) {
            code = static_cast<unsigned>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
            ++perRank[code];
            ++column.valued;
        }
        column.codes[e] = code;
    }
    unsigned sum = 0;
    for (std::size_t t = 0; t < column.cuts.size(); ++t) column.below.push_back(sum += perRank[t]);
    // The examples by rank, counted into place.
    std::vector<unsigned> next(values.size(), 0);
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

void IntervalColumns::MakeEqualityColumn(Column& column) {
    column.cut = false;
    column.codes.resize(exampleCount);
    ValueIndex index;
    for (unsigned e = 0; e < exampleCount; ++e) {
        const double v = data.examples[e].GetValue(column.attribute);
        unsigned code = NoCode;
        if (v == v) {
            code = index.Add(v, static_cast<unsigned>(column.codeValues.size()));
            if (code == column.codeValues.size()) {
                column.codeValues.push_back(v);
                column.codeCounts.push_back(0);
            }
            ++column.codeCounts[code];
        }
        column.codes[e] = code;
    }
    column.codeStart.assign(column.codeValues.size() + 1, 0);
    for (std::size_t c = 0; c < column.codeCounts.size(); ++c)
        column.codeStart[c + 1] = column.codeStart[c] + column.codeCounts[c];
    std::vector<unsigned> next(column.codeStart.begin(), column.codeStart.end() - 1);
    column.byCode.resize(column.codeStart.back());
    for (unsigned e = 0; e < exampleCount; ++e)
        if (column.codes[e] != NoCode) column.byCode[next[column.codes[e]]++] = e;
}
