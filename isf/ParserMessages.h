#ifndef LEM_ISF_PARSERMESSAGES_H
#define LEM_ISF_PARSERMESSAGES_H

#include <string>
#include <vector>

#include "isf/RGenericParser.h"

// The messages of one table read, kept instead of shown, for the companion
// programs that report them in their own form ("PROGRAM: error: ..."): each
// message one line, without its "Error: " or "Warning: " prefix. Progress
// lines (the summary, included files) are dropped; a message without a
// prefix counts as an error when the read failed. The texts the messages
// quote (values, type words, names) show each NUL byte as \0.
struct ParserMessages {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    // Runs parser.ReadInformationSystem() with the console half of its
    // messages sent to memory and returns its result. A failed read always
    // leaves at least one error.
    bool Read(RGenericParser<TExample>& parser);
};

// text for a companion program's message: each NUL byte written as the two
// characters \0, so that a value holding one is shown whole, not cut where a
// C string would end.
std::string ShowNulBytes(const std::string& text);

#endif
