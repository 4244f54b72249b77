/*
 * Reads a configuration through one stdio stream, with CR LF folded into a single line end. Open
 * runs stat before fopen so a missing file and a folder get distinct errors. FindSection scans
 * header names from the top and stores the offset of the line after the header. GetValue seeks to
 * that offset on every call and scans key lines until the key matches or a key starting with '*'
 * ends the section. Before any FindSection, sectionPos is 0 and lookups start at the top of the
 * file.
 */
#include "config/ConfigFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/EndRun.h"
#include "util/TextFile.h"

namespace {

bool EndsHeaderName(int c) {
    // ':' is not listed, so "*RIR:" is its own header name, while "*RIR#x" and "*RIR\tmore" both
    // name *RIR.
    return c == EOF || c == ' ' || c == '\t' || c == '\n' || c == '#' || c == '!' || c == '|';
}

bool EndsKey(int c) {
    // '!', '#' and '|' end a key as well, so in "in!:x" the '!' becomes the separator and the
    // value is ":x".
    return c == EOF || c == ':' || c == ';' || c == ' ' || c == '\n' || c == '\t' || c == '!' || c == '#' || c == '|';
}

bool EndsValue(int c) {
    // Blanks are not listed, so values may hold spaces, as in "my data%d.txt"; trailing blanks are
    // stripped afterwards.
    return c == EOF || c == '|' || c == '#' || c == '!' || c == '\n';
}

}  // namespace

bool ConfigFile::Open(const char* name, MessageSink& messages) {
    Close();
    struct stat info;
    if (stat(name, &info) != 0) {
        messages.Error("%s: configuration file not found: %s", name, std::strerror(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        messages.Error("%s: is a folder, not a configuration file", name);
        return false;
    }
    file = std::fopen(name, "r");
    if (!file) messages.Error("%s: cannot open configuration file: %s", name, std::strerror(errno));
    return file != nullptr;
}

void ConfigFile::Open(const char* name) {
    // The kept message is dropped; the learner's own message is printed instead.
    MessageSink reason = MessageSink::Keeping();
    if (Open(name, reason)) return;
    std::printf("File not found %s\n", name);
    std::fflush(stdout);
    EndRun(1);
}

void ConfigFile::Close() {
    if (file) std::fclose(file);
    file = nullptr;
}

int ConfigFile::ReadChar() {
    return GetFoldingLineEnd(file);
}

void ConfigFile::UnreadChar(int c) {
    // EOF is never pushed back, so a read at the end stays at the end.
    if (c != EOF) std::ungetc(c, file);
}

bool ConfigFile::AtEnd() {
    int c = std::getc(file);
    if (c == EOF) return true;
    std::ungetc(c, file);
    return false;
}

void ConfigFile::SkipLine() {
    int c;
    do {
        c = ReadChar();
    } while (c != '\n' && c != EOF);
}

bool ConfigFile::FindSection(const char* name) {
    if (!file) return false;
    // Every search starts from the top, so sections may come in any order and the first header
    // with the name wins.
    RewindPastByteOrderMark(file);
    while (!AtEnd()) {
        RXString token;
        int c;
        while (!EndsHeaderName(c = ReadChar())) token += static_cast<char>(c);
        UnreadChar(c);
        SkipLine();
        if (token == name) {
            // Taken after SkipLine, so this is the offset of the line after the header.
            sectionPos = std::ftell(file);
            return true;
        }
    }
    return false;
}

RXString ConfigFile::GetValue(const char* key) {
    if (!file) return RXString();
    std::fseek(file, sectionPos, SEEK_SET);
    while (!AtEnd()) {
        RXString token;
        int c;
        while (!EndsKey(c = ReadChar())) token += static_cast<char>(c);
        UnreadChar(c);
        // A key beginning with '*' is the next header, which ends the section: the key counts as
        // missing.
        if (!token.empty() && token[0] == '*') return RXString();
        if (token != key) {
            SkipLine();
            continue;
        }
        // The key's terminator was unread, so it is consumed here. In "in = x" the space is the
        // separator and the value is "= x". Line ends are skipped as blanks, so "in:" followed by
        // a blank line and "   next line" yields "next line".
        ReadChar();  // the separator, whatever it is
        while (IsWhiteSpace(c = ReadChar())) {
        }
        RXString value;
        while (!EndsValue(c)) {
            value += static_cast<char>(c);
            c = ReadChar();
        }
        while (!value.empty() && IsWhiteSpace(static_cast<unsigned char>(value.back()))) value.pop_back();
        return value;
    }
    return RXString();
}
