#ifndef LEM_FUZZ_FUZZDIRECTORY_H
#define LEM_FUZZ_FUZZDIRECTORY_H

#include <string>

// A private directory for the inputs of one fuzz target, made under the
// temporary directory on construction and removed with its files on
// destruction. A target empties it before each input, writes the files the
// input describes and enters it while the code under test runs, so that
// relative names (include lines, rule files, the log) stay inside it and no
// input sees files left by an earlier one.
class FuzzDirectory {
public:
    FuzzDirectory();
    FuzzDirectory(const FuzzDirectory&) = delete;
    FuzzDirectory& operator=(const FuzzDirectory&) = delete;
    ~FuzzDirectory();

    // Removes every entry of the directory; the code under test makes plain
    // files only.
    void Clear();
    // Writes text as the file name inside the directory, bytes as they are.
    void Write(const std::string& name, const std::string& text);
    std::string Path(const std::string& name) const { return path + "/" + name; }

    // Makes the directory the current one until Leave, which returns to the
    // directory current at Enter.
    void Enter();
    void Leave();

private:
    std::string path;
    int previousDir = -1;   // descriptor of the directory to return to
};

#endif
