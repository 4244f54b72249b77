#ifndef LEM_UTIL_RXSTRING_H
#define LEM_UTIL_RXSTRING_H

#include <string>
#include <utility>

// The string of every name and text value in the program: file names,
// configuration values, attribute and value names. Eight-bit characters,
// value semantics, any length. The standard string does all the work; the
// class exists so that the program has one name for its text type.
class RXString : public std::string {
public:
    using std::string::string;
    RXString() = default;
    RXString(const std::string& text) : std::string(text) {}
    RXString(std::string&& text) : std::string(std::move(text)) {}
};

#endif
