/*
 * Reads the "! study: KEY = VALUE" lines of a configuration into pairs, looks a key up among them,
 * and gives today's UTC date.
 */
#include "classify/StudyFacts.h"

#include <ctime>
#include <fstream>

const char* const ClassifyVersion = "1.0";

StudyFacts ReadStudyFacts(const std::string& path) {
    static const std::string lead = "! study: ";
    StudyFacts facts;
    std::ifstream in(path);
    std::string line;
    // A trailing carriage return is dropped so CRLF files parse alike; "! study: folds = 10"
    // yields the pair ("folds", "10").
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, lead.size(), lead) != 0) continue;
        const std::size_t equals = line.find(" = ", lead.size());
        if (equals == std::string::npos) continue;
        facts.emplace_back(line.substr(lead.size(), equals - lead.size()), line.substr(equals + 3));
    }
    return facts;
}

std::string StudyFact(const StudyFacts& facts, const std::string& key) {
    // When a key repeats, the first pair holding it wins.
    for (const auto& fact : facts)
        if (fact.first == key) return fact.second;
    return "";
}

std::string ReportDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}
