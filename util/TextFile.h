#ifndef LEM_UTIL_TEXTFILE_H
#define LEM_UTIL_TEXTFILE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "util/MessageSink.h"
#include "util/RXString.h"

// Helpers for reading text the way the configuration file and the table
// reader both do.

// White space as the C library classifies it: blank, tab, the line ends,
// vertical tab and form feed.
inline bool IsWhiteSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next character of file, with CR LF read as one '\n'; a lone CR stays.
inline int GetFoldingLineEnd(std::FILE* file) {
    const int c = std::getc(file);
    if (c != '\r') return c;
    const int next = std::getc(file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file);
    return c;
}

// The whole number that begins text as atoi reads it: white space, an
// optional sign, digits up to the first other character; no digits give 0.
// False (value untouched) when the number does not fit in 32 bits, where
// atoi's result would be undefined.
bool ReadLeadingInt32(const char* text, std::int32_t& value);

// Puts a text file back at its start, past a UTF-8 byte order mark (EF BB BF)
// when the file begins with one, so that files saved by editors that write
// the mark read like any other. Elsewhere in a file those bytes are ordinary
// characters. Line numbers are unchanged: the mark is not a line.
void RewindPastByteOrderMark(std::FILE* file);

// The whole of a file, bytes as they are. False when it cannot be opened
// (opened false, errno saying why) or read to its end (opened true).
bool ReadWholeFile(const char* name, std::string& text, bool& opened);
// The same for a file that a program reads as one of its inputs, called
// what ("cuts file"): false after the error "cannot open WHAT NAME: reason"
// or "cannot read WHAT NAME" to messages.
bool ReadInputFile(const char* name, const char* what, std::string& text, MessageSink& messages);

// A line of a small text file of words (a cuts file, a fills file): its
// number from 1, its text without the line end, and its words (runs of
// characters between blanks and tabs).
struct WordLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
};

// The lines of text that hold words, a line whose first word begins with '#'
// (a comment) left out: lines end at LF, a CR before it is dropped, and a
// UTF-8 byte order mark before the first line is passed over.
std::vector<WordLine> WordLines(const std::string& text);

// The text of a word in a message: a word over 40 characters is cut short.
std::string ShownWord(const std::string& word);

// True when text is a number, as strtod reads it, so close to 0 that no
// double but 0 holds it ("1e-400"): it reads as 0 though it is none.
bool UnderflowsToZero(const std::string& text);

// The lines of text, a small file of words (see WordLines) whose first word
// names an attribute, once each: a cuts file, a fills file. take reads each
// line, told the lead of its messages ("NAME:LINE: "), and returns false
// after reporting a fault of its own. A line that holds a NUL byte is
// refused before take sees it ("NUL byte in the line"), an attribute named
// on an earlier line after ("attribute 'A' already has AGAIN at line N").
// False after the first fault, reported to messages; words in messages are
// shown as messages.Quoted shows them.
bool ReadAttributeLines(const std::string& text, const char* name, const char* again, MessageSink& messages,
                        const std::function<bool(const WordLine& line, const std::string& where)>& take);

// A file by its identity on disk and its name as it was written, so that two
// names of one file ("data.isf", "./data.isf", a link) are known as one.
struct InputFile {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    RXString name;

    bool SameFileAs(const InputFile& other) const { return device == other.device && inode == other.inode; }
};

// The identity of the file that name refers to; false when no such file exists.
bool IdentifyFile(const char* name, InputFile& file);

// The first of inputs that is the file name refers to; null when there is no
// such file yet or it is none of them.
const InputFile* FindSameFile(const char* name, const std::vector<InputFile>& inputs);

#endif
