#ifndef LEM_FILLS_FILLSFILE_H
#define LEM_FILLS_FILLSFILE_H

#include <cstdio>
#include <string>
#include <vector>

#include "fills/TableFills.h"
#include "util/MessageSink.h"

// The fills file: the table-wide fills learned on one table, to be applied
// to another. One line per attribute: its name and its fill, as a row of the
// table writes the value, separated by blanks or tabs, e.g.
//   outlook sunny
//   temperature 22.35
//   windy ?
// "?" is no fill (every value of the attribute was "?"): its "?" stay. Blank
// lines and lines whose first word starts with '#' are comments; the writer
// opens the file with one. A UTF-8 byte order mark at the start is passed
// over, and so is the CR of a CR LF line end. No attribute name or value of
// a table holds a blank, a tab or a line end, so two words always suffice.
class FillsFile {
public:
    // True when every fill can be written so that it reads back: each name
    // and text non-empty, without blank, tab, CR, LF or NUL, no name starting
    // with '#', no name twice; otherwise false after saying what stands in
    // the way to messages.
    static bool Writable(const std::vector<AttributeFill>& fills, MessageSink& messages);
    // Writes the lines of all fills (see Writable); false when the stream
    // failed.
    static bool Write(std::FILE* stream, const std::vector<AttributeFill>& fills);

    // Reads a whole file into fills (names and texts, in file order). On
    // failure returns false after one error in messages that names the file
    // and, for a fault in a line, "FILE:LINE: " and what is wrong there.
    static bool Read(const char* path, std::vector<AttributeFill>& fills, MessageSink& messages);
    // The same for text already in memory; name stands for the file in messages.
    static bool Parse(const std::string& text, const char* name, std::vector<AttributeFill>& fills,
                      MessageSink& messages);
};

#endif
