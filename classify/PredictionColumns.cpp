/*
 * Formats the confidence columns of a predictions row. It gives a fixed header of five comma-led
 * names and, for each verdict, five comma-led fields. A field is left empty where there is no
 * runner-up, no prediction or no top rule.
 */
#include "classify/PredictionColumns.h"

#include <cstdio>

#include "util/CsvField.h"

namespace {

// Six significant digits: 0.25 stays "0.25" and 1234567 becomes "1.23457e+06".
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

const char* ConfidenceHeader() {
    return ",runner_up,runner_up_support,share,rules_matched,top_rule";
}

std::string ConfidenceFields(const Classification& verdict, const std::vector<std::string>& classes) {
    std::string fields = ",";
    if (verdict.runnerUp >= 0)
        fields += CsvField(classes[static_cast<std::size_t>(verdict.runnerUp)]) + "," + Figure(verdict.runnerUpSupport);
    else
        fields += ",";
    fields += ",";
    if (verdict.predicted >= 0) fields += Figure(verdict.share);
    fields += "," + std::to_string(verdict.rulesMatched) + ",";
    // A topRule of 0 or less leaves the last field empty, as does an unclassified verdict.
    if (verdict.predicted >= 0 && verdict.topRule > 0) fields += std::to_string(verdict.topRule);
    return fields;
}
