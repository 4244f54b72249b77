/*
 * Keeps a path string together with the positions of its last separator and of its extension's
 * dot. Parse recomputes both after every change, and each accessor cuts the path at those
 * positions.
 */
#include "util/FileName.h"

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

}  // namespace

FileName::FileName() : dotPos(-1), sepPos(-1) {}

FileName::FileName(const char* text) : path(text ? text : "") {
    Parse();
}

FileName::FileName(const RXString& text) : path(text) {
    Parse();
}

void FileName::Parse() {
    sepPos = -1;
    dotPos = -1;
    // A dot found before the last separator belongs to a directory and is dropped. In
    // "old.set\data" the dot at 3 comes before the separator at 7, so there is no extension.
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) {
            sepPos = i;
            break;
        }
    }
    std::string::size_type dot = path.rfind('.');
    if (dot != std::string::npos) dotPos = static_cast<int>(dot);
    if (dotPos >= 0 && sepPos >= 0 && dotPos < sepPos) dotPos = -1;
}

void FileName::SetExtension(const char* ext) {
    // An ext without a leading dot gets one, and a null ext gives a lone dot.
    RXString dotted = (ext && ext[0] == '.') ? RXString(ext) : RXString(".") + (ext ? ext : "");
    // The old extension is cut, its dot included, before the new one is added: "lem.exe" with
    // "log" becomes "lem" and then "lem.log".
    if (dotPos >= 0) path.erase(dotPos);
    path += dotted;
    Parse();
}

void FileName::SetDefaultExtension(const char* ext) {
    if (dotPos < 0) SetExtension(ext);
}

RXString FileName::Directory() const {
    if (sepPos < 0) return RXString();
    // A slash at the very start is the root directory, not an empty one.
    if (sepPos == 0 && path[0] == '/') return RXString("/");
    // A colon is kept as part of a drive name, so "C:b.cfg" gives "C:", while "C:\a\b.cfg" drops
    // the backslash and gives "C:\a".
    return RXString(path.substr(0, path[sepPos] == ':' ? sepPos + 1 : sepPos));
}

void FileName::SetDirectory(const RXString& dir) {
    if (dir.empty()) {
        StripDirectory();
        return;
    }
    RXString name = NameWithExtension();
    path = IsSeparator(dir.back()) ? dir + name : dir + "/" + name;
    Parse();
}

void FileName::SetDefaultDirectory(const RXString& dir) {
    if (sepPos < 0) SetDirectory(dir);
}

void FileName::StripDirectory() {
    path = NameWithExtension();
    Parse();
}

RXString FileName::NameWithExtension() const {
    // With no separator, sepPos + 1 is 0 and the whole path is the name.
    return RXString(path.substr(sepPos + 1));
}

RXString FileName::Name(bool withDot) const {
    if (dotPos < 0) return NameWithExtension();
    int end = withDot ? dotPos + 1 : dotPos;
    // On "test.data.isf", withDot ends the name just after the last dot, giving "test.data.".
    return RXString(path.substr(sepPos + 1, end - (sepPos + 1)));
}

RXString FileName::Extension() const {
    return dotPos < 0 ? RXString() : RXString(path.substr(dotPos));
}

RXString FileName::PathWithoutExtension(bool withDot) const {
    if (dotPos < 0) return path;
    return RXString(path.substr(0, withDot ? dotPos + 1 : dotPos));
}
