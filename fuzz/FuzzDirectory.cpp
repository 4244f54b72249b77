/*
 * Manages a private scratch directory for fuzz targets. The constructor makes a folder with a
 * unique name using mkdtemp under TMPDIR, or /tmp when TMPDIR is unset. Write and Clear manage
 * plain files in that folder. Enter and Leave switch the current directory using a saved
 * descriptor. The destructor leaves the folder, empties it and removes it. A failure that would
 * leave a target without its folder aborts the process.
 */
#include "fuzz/FuzzDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

FuzzDirectory::FuzzDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one; mkdtemp replaces the six X characters in
    // place.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lem_fuzz_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path = buffer.data();
}

FuzzDirectory::~FuzzDirectory() {
    // The destructor leaves first so the process is not left inside a removed directory. It
    // empties the folder next because rmdir only removes an empty one.
    Leave();
    Clear();
    rmdir(path.c_str());
}

void FuzzDirectory::Clear() {
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    // Names are gathered first and removed only after closedir, so the directory does not change
    // while readdir walks it.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) unlink(Path(name).c_str());
}

void FuzzDirectory::Write(const std::string& name, const std::string& text) {
    std::FILE* file = std::fopen(Path(name).c_str(), "wb");
    if (!file) {
        std::perror(Path(name).c_str());
        std::abort();
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void FuzzDirectory::Enter() {
    // A second Enter does nothing, which keeps the first saved directory, so one Leave returns to
    // where the process started.
    if (previousDir >= 0) return;
    previousDir = open(".", O_RDONLY | O_DIRECTORY);
    if (previousDir < 0 || chdir(path.c_str()) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

void FuzzDirectory::Leave() {
    if (previousDir < 0) return;
    if (fchdir(previousDir) != 0) {
        std::perror("fchdir");
        std::abort();
    }
    // The descriptor is closed and reset to -1, so a later Leave, such as the one in the
    // destructor, does nothing.
    close(previousDir);
    previousDir = -1;
}
