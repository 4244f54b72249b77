#include "util/TextFile.h"

#include <sys/stat.h>

void RewindPastByteOrderMark(std::FILE* file) {
    std::rewind(file);
    if (std::getc(file) == 0xEF && std::getc(file) == 0xBB && std::getc(file) == 0xBF) return;
    std::rewind(file);
}

bool ReadWholeFile(const char* name, std::string& text, bool& opened) {
    text.clear();
    std::FILE* file = std::fopen(name, "rb");
    opened = file != nullptr;
    if (!file) return false;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool IdentifyFile(const char* name, InputFile& file) {
    struct stat info;
    if (stat(name, &info) != 0) return false;
    file.device = static_cast<unsigned long long>(info.st_dev);
    file.inode = static_cast<unsigned long long>(info.st_ino);
    file.name = name;
    return true;
}

const InputFile* FindSameFile(const char* name, const std::vector<InputFile>& inputs) {
    InputFile file;
    if (!IdentifyFile(name, file)) return nullptr;
    for (const InputFile& input : inputs)
        if (input.SameFileAs(file)) return &input;
    return nullptr;
}
