#ifndef LEM_TESTS_SUPPORT_FILETEXT_H
#define LEM_TESTS_SUPPORT_FILETEXT_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The whole text of a file, byte for byte; empty when it cannot be opened
// (a test that needs the file to be there checks that apart).
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
