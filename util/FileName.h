#ifndef LEM_UTIL_FILENAME_H
#define LEM_UTIL_FILENAME_H

#include "util/RXString.h"

// A path split into directory, name and extension, rebuilt whenever a part is
// replaced. The driver names every file through it: default extensions, the
// log file moved beside the configuration file, numbered input and output
// names. Slash, backslash and colon end the directory part; the last dot after
// it starts the extension. A small value: copy it freely.
class FileName {
public:
    FileName();
    explicit FileName(const char* text);
    explicit FileName(const RXString& text);

    // Replaces the extension, or appends one when there is none. "log" and
    // ".log" mean the same; an empty ext leaves a lone dot.
    void SetExtension(const char* ext);
    // Adds ext only when the name has no extension yet; "file." already has one.
    void SetDefaultExtension(const char* ext);

    // The directory part: empty when there is none, "/" for a file in the root,
    // and a trailing colon kept ("C:").
    RXString Directory() const;
    // Replaces the directory part, joining with '/' unless dir already ends in
    // a separator. An empty dir removes the directory part.
    void SetDirectory(const RXString& dir);
    // SetDirectory only when the path has no directory part.
    void SetDefaultDirectory(const RXString& dir);
    void StripDirectory();

    RXString NameWithExtension() const;
    // The name without directory; withDot keeps the extension's dot.
    RXString Name(bool withDot) const;
    // The extension with its dot, or empty.
    RXString Extension() const;
    RXString PathWithoutExtension(bool withDot) const;

    const RXString& Path() const { return path; }
    const char* c_str() const { return path.c_str(); }

private:
    void Parse();        // recomputes both positions; runs after every change of path

    RXString path;
    int dotPos;          // -1: no extension
    int sepPos;          // -1: no directory part
};

#endif
