/*
 * Writes and reads the cuts file. Write prints a comment line, then one line per attribute with
 * its method and each cut through CutText. Parse passes each attribute line to ReadAttributeLines
 * and builds an AttributeCuts from its words. It rejects a missing or unknown method, an
 * unreadable or non-finite point, and a point that is not above the one before.
 */
#include "cuts/CutsFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "isf/IntervalName.h"
#include "programs/ProgramMessages.h"
#include "util/TextFile.h"

namespace {

// A finite number and nothing else; the C library's reading, so that the
// points written come back as the same doubles.
bool ReadNumber(const std::string& word, double& number) {
    // strtod also accepts "nan", "inf" and overflowing text such as "1e999". isfinite rejects all
    // three. Requiring end to move and land on '\0' rejects an empty word and trailing text such
    // as "1,5".
    char* end = nullptr;
    number = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(number);
}

}  // namespace

bool CutsFile::Write(std::FILE* stream, const std::vector<AttributeCuts>& cuts) {
    std::fprintf(stream, "# attribute, method, cut points\n");
    for (const AttributeCuts& attribute : cuts) {
        std::fprintf(stream, "%s %s", attribute.attribute.c_str(), CutMethodName(attribute.method));
        for (double cut : attribute.cuts) std::fprintf(stream, " %s", CutText(cut).c_str());
        std::fprintf(stream, "\n");
    }
    // fflush pushes out buffered text so a write failure shows before returning. ferror catches an
    // earlier failed fprintf.
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool CutsFile::Read(const char* path, std::vector<AttributeCuts>& cuts, MessageSink& messages) {
    std::string text;
    // Parse runs only when the whole file was read.
    return ReadInputFile(path, "cuts file", text, messages) && Parse(text, path, cuts, messages);
}

bool CutsFile::Parse(const std::string& text, const char* name, std::vector<AttributeCuts>& cuts,
                     MessageSink& messages) {
    // On failure, cuts keeps the attributes of lines accepted before the faulty one.
    cuts.clear();
    return ReadAttributeLines(text, name, "cuts", messages, [&](const WordLine& line, const std::string& where) {
        const std::vector<std::string>& words = line.words;
        const auto shown = [&](const std::string& word) { return messages.Quoted(ShownWord(word)); };
        AttributeCuts attribute;
        attribute.attribute = words[0];
        // A line of one word names an attribute but no method.
        if (words.size() < 2) return Fail(messages, where + "no method after attribute '" + shown(words[0]) + "'");
        if (!ParseCutMethod(words[1].c_str(), attribute.method))
            return Fail(messages, where + "unknown method '" + shown(words[1]) +
                                      "' (expected entropy, frequency, width or discernibility)");
        for (std::size_t w = 2; w < words.size(); ++w) {
            double cut;
            if (!ReadNumber(words[w], cut))
                return Fail(messages, where + "invalid cut point '" + shown(words[w]) + "'");
            // The negated comparison rejects an equal point as well as a lower one, e.g. "a width
            // 1 1".
            if (!attribute.cuts.empty() && !(cut > attribute.cuts.back()))
                return Fail(messages, where + "cut point '" + shown(words[w]) + "' is not above the one before it");
            attribute.cuts.push_back(cut);
        }
        // An attribute is added only after all its words pass.
        cuts.push_back(std::move(attribute));
        return true;
    });
}
