#ifndef LEM_CONFIG_CONFIGFILE_H
#define LEM_CONFIG_CONFIGFILE_H

#include <cstdio>

#include "util/MessageSink.h"
#include "util/RXString.h"

// Reads the run parameters on demand: the driver opens the file, finds a
// section ("*RIR", "*VPM"), then asks for keys one by one; every lookup reads
// the file again from the section's start. A header is a line whose first
// word is the section name; a key line is "key:value" (any one character
// separates, usually ':'); "!", "#" and "|" start comments; a section ends at
// the next line whose key begins with '*'. CR LF counts as one line end.
class ConfigFile {
public:
    ConfigFile() = default;
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    ~ConfigFile() { Close(); }

    // Opens the file for reading; false when it cannot be opened, after one
    // error to messages naming the file and the reason: "NAME: configuration
    // file not found: REASON", "NAME: is a folder, not a configuration file"
    // or "NAME: cannot open configuration file: REASON".
    bool Open(const char* name, MessageSink& messages);
    // The rule learner's: when the file cannot be opened (or is a folder),
    // writes "File not found %s\n" to standard output and ends the run with
    // status 1.
    void Open(const char* name);
    // True when a header line with this name exists; key lookups then start on
    // the line after the first such header. False leaves the section as it was.
    bool FindSection(const char* name);
    // The value of the first line with this key in the current section, without
    // trailing blanks and comment; empty when the key is missing.
    RXString GetValue(const char* key);
    void Close();

private:
    int ReadChar();       // one character, CR LF read as a single '\n'
    void UnreadChar(int c);
    bool AtEnd();
    void SkipLine();      // up to and including the line end

    std::FILE* file = nullptr;
    long sectionPos = 0;
};

#endif
