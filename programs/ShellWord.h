#ifndef LEM_PROGRAMS_SHELLWORD_H
#define LEM_PROGRAMS_SHELLWORD_H

#include <string>

// text as one word of the POSIX shell: as it stands when it is plain (letters,
// digits and - _ . / = : , + % @), otherwise in single quotes, a quote inside
// written '\''. The command lines that reports and batch scripts show are
// made of such words, so they can be pasted into a shell as they are.
std::string ShellWord(const std::string& text);

#endif
