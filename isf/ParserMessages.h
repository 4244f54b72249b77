#ifndef LEM_ISF_PARSERMESSAGES_H
#define LEM_ISF_PARSERMESSAGES_H

#include <string>
#include <vector>

#include "isf/RGenericParser.h"

// The messages of one table read, kept instead of shown, for the companion
// programs that report them in their own form ("PROGRAM: error: ..."): each
// message one line, without its "Error: " or "Warning: " prefix. Progress
// lines (the summary, included files) are dropped; a message without a
// prefix counts as an error when the read failed.
struct ParserMessages {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    // Runs parser.ReadInformationSystem() with the console half of its
    // messages sent to memory and returns its result. A failed read always
    // leaves at least one error.
    bool Read(RGenericParser<TExample>& parser);
};

#endif
