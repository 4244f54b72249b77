#ifndef LEM_TESTS_SUPPORT_MEMORYSTREAM_H
#define LEM_TESTS_SUPPORT_MEMORYSTREAM_H

#include <cstdio>
#include <cstdlib>
#include <string>

// A stream writing into memory, for comparing printed text. Header-only, so
// that a test of any folder can use it without linking the test tables.
class MemoryStream {
public:
    MemoryStream() : stream(open_memstream(&buffer, &length)) {}
    ~MemoryStream() {
        std::fclose(stream);
        std::free(buffer);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* Stream() { return stream; }
    // What was written so far.
    std::string Text() {
        std::fflush(stream);
        return std::string(buffer, length);
    }

private:
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream;
};

#endif
