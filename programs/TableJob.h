#ifndef LEM_PROGRAMS_TABLEJOB_H
#define LEM_PROGRAMS_TABLEJOB_H

#include <cstdio>
#include <functional>
#include <string>

#include "programs/ProgramTable.h"
#include "programs/StoredTable.h"
#include "util/MessageSink.h"

// The steps shared by the programs that change a table and may read or save
// what they learned on it in a side file (lem-discretize's cuts, lem-impute's
// fills): reading the table, refusing outputs that would replace an input,
// and writing the table and the side file together. Each says why it failed
// to the program's sink.

// Reads the table at path, finds its decision as choice says and keeps its
// values in table; false after saying why to messages.
bool LoadStoredTable(const std::string& path, const DecisionChoice& choice, StoredTable& table, int& decision,
                     MessageSink& messages);

// False after saying so to messages when outPath, or sideOut when given,
// would replace the table read, a file it includes or the side file read
// (sideIn, when given).
bool RefuseOverwriting(const StoredTable& table, const std::string& sideIn, const std::string& outPath,
                       const std::string& sideOut, MessageSink& messages);

// Writes the table to outPath after a comment line and, when sideOut is
// given, the side file through writeSide (false when its stream failed); the
// files appear only once both are complete. False after saying why to
// messages.
bool WriteTableAndSide(const StoredTable& table, const std::string& outPath, const std::string& comment,
                       const std::string& sideOut, const std::function<bool(std::FILE*)>& writeSide,
                       MessageSink& messages);

#endif
