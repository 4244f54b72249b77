#ifndef LEM_CUTS_CUTSFILE_H
#define LEM_CUTS_CUTSFILE_H

#include <cstdio>
#include <string>
#include <vector>

#include "cuts/AttributeCuts.h"
#include "util/MessageSink.h"

// The cuts file: the cut points learned on one table, to be applied to
// another. One line per attribute: its name, the method, then the cut points
// in increasing order, separated by blanks or tabs, e.g.
//   glucose entropy 99.5 127.5 154.5
// An attribute with no cut (a single interval) has a line of two words. The
// points are written as the interval names write them, in the shortest text
// that reads back as the very same double. Blank lines and lines whose first word starts with '#'
// are comments; the writer opens the file with one. A UTF-8 byte order mark
// at the start is passed over, and so is the CR of a CR LF line end.
class CutsFile {
public:
    // Writes the lines of all attributes; false when the stream failed.
    static bool Write(std::FILE* stream, const std::vector<AttributeCuts>& cuts);

    // Reads a whole file into cuts, in file order. On failure returns false
    // after one error to messages that names the file and, for a fault in a
    // line, "FILE:LINE: " and what is wrong there.
    static bool Read(const char* path, std::vector<AttributeCuts>& cuts, MessageSink& messages);
    // The same for text already in memory; name stands for the file in messages.
    static bool Parse(const std::string& text, const char* name, std::vector<AttributeCuts>& cuts,
                      MessageSink& messages);
};

#endif
