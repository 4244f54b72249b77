#ifndef LEM_PROGRAMS_PROGRAMTABLE_H
#define LEM_PROGRAMS_PROGRAMTABLE_H

#include <string>

#include "util/MessageSink.h"

class LoadedTable;

// The table a companion program reads, and the decision attribute it works
// with, each with the messages every program gives alike.

// The name of a table or rule file as given on the command line, ".isf"
// added when it has no extension.
std::string IsfPath(const std::string& argument);

// Reads the information system file at path. Reports each of the reader's
// warnings as "PATH: ..." to messages and, when the read fails, each of its
// errors as "PATH: ...". False when the read failed.
bool ReadTable(const std::string& path, LoadedTable& table, MessageSink& messages);

// What a program asks of the decision attribute: the one the --decision
// option names (name), else the one the table declares.
struct DecisionChoice {
    std::string name;  // the --decision option; "" when not given
    // Whether the run needs a decision when the table declares none or
    // several; how to name one then, ending the message ("name one with
    // --decision").
    bool needed = true;
    std::string hint;
};

// The position of the decision attribute in table: the attribute named, else
// the only one the table declares; -1 when the table declares none or several
// and the run can do without. False after reporting the error "PATH: no
// attribute named 'NAME'" or, when one is needed, "PATH: the table declares
// no (several) decision attribute(s); HINT" to messages.
bool ResolveDecision(const std::string& path, const LoadedTable& table, const DecisionChoice& choice, int& index,
                     MessageSink& messages);

#endif
