/*
 * Checks, with tables of cases, how FileName sets extensions and directories and splits a path
 * into parts. The cases cover drive letters, backslashes, dots in directory names, empty paths and
 * names that end in a dot.
 */
#include "util/FileName.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameTest, DefaultExtension) {
    struct Case { const char* path; const char* ext; const char* expected; };
    // A dot inside a directory such as "old.set" or "set.2" is not an extension. "file." and
    // "data.%d" already have one, so nothing is added, and an empty path still gets ".isf".
    const Case cases[] = {
        {"data", "isf", "data.isf"},
        {"data.txt", "isf", "data.txt"},
        {"old.set\\data", "isf", "old.set\\data.isf"},
        {"runs/set.2/test", "cfg", "runs/set.2/test.cfg"},
        {"../data/iris%d", "isf", "../data/iris%d.isf"},
        {"file.", "isf", "file."},
        {"data.%d", "isf", "data.%d"},
        {"", "isf", ".isf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileName name(c.path);
        name.SetDefaultExtension(c.ext);
        EXPECT_EQ(c.expected, name.Path());
    }
}

TEST(FileNameTest, SetExtension) {
    struct Case { const char* path; const char* ext; const char* expected; };
    // The last case shows that an empty ext keeps the dot: "file.txt" becomes "file.".
    const Case cases[] = {
        {"C:\\tools\\lem.exe", "log", "C:\\tools\\lem.log"},
        {"C:\\tools\\lem.exe", ".log", "C:\\tools\\lem.log"},
        {"C:\\tools\\lem", "log", "C:\\tools\\lem.log"},
        {"/usr/local/bin/lem", "log", "/usr/local/bin/lem.log"},
        {"./lem", "log", "./lem.log"},
        {"file.", "log", "file.log"},
        {"file.txt", "", "file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileName name(c.path);
        name.SetExtension(c.ext);
        EXPECT_EQ(c.expected, name.Path());
    }
}

TEST(FileNameTest, DirectoryPart) {
    struct Case { const char* path; const char* dir; };
    // "/x.cfg" is the only case that returns the separator itself, and "C:b.cfg" keeps its colon.
    const Case cases[] = {
        {"C:\\a\\b.cfg", "C:\\a"}, {"C:b.cfg", "C:"},     {"b.cfg", ""},          {"runs/test.cfg", "runs"},
        {"old.set\\data", "old.set"}, {"/x.cfg", "/"},    {"/a/b/c.cfg", "/a/b"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.dir, FileName(c.path).Directory());
    }
}

TEST(FileNameTest, SetDirectory) {
    struct Case { const char* path; const char* dir; const char* expected; };
    // A dir that does not end in a separator is joined with '/', even after a backslash path such
    // as "C:\a". An empty dir only strips the old directory.
    const Case cases[] = {
        {"x\\lem.log", "C:\\a", "C:\\a/lem.log"},  {"x\\lem.log", "C:\\a\\", "C:\\a\\lem.log"},
        {"x\\lem.log", "C:", "C:lem.log"},         {"x\\lem.log", "", "lem.log"},
        {"/usr/local/bin/lem.log", "runs", "runs/lem.log"},
        {"lem.log", "/", "/lem.log"},              {"lem.log", "runs/", "runs/lem.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileName name(c.path);
        name.SetDirectory(c.dir);
        EXPECT_EQ(c.expected, name.Path());
    }
}

TEST(FileNameTest, PartsOfAPath) {
    // The last dot of the name starts the extension, so "test.data.isf" has the name "test.data"
    // and the extension ".isf".
    FileName name("runs/set.2/test.data.isf");
    EXPECT_EQ("test.data.isf", name.NameWithExtension());
    EXPECT_EQ("test.data", name.Name(false));
    EXPECT_EQ("test.data.", name.Name(true));
    EXPECT_EQ(".isf", name.Extension());
    EXPECT_EQ("runs/set.2/test.data", name.PathWithoutExtension(false));
    EXPECT_EQ("runs/set.2/test.data.", name.PathWithoutExtension(true));

    // With no extension, withDot adds nothing and the whole path is kept.
    FileName bare("runs/set.2/test");
    EXPECT_EQ("", bare.Extension());
    EXPECT_EQ("test", bare.Name(true));
    EXPECT_EQ("runs/set.2/test", bare.PathWithoutExtension(true));

    // SetDefaultDirectory acts only once: after "runs" is set the path has a directory, so "other"
    // is ignored.
    FileName defaulted("lem.log");
    defaulted.SetDefaultDirectory("runs");
    EXPECT_EQ("runs/lem.log", defaulted.Path());
    defaulted.SetDefaultDirectory("other");
    EXPECT_EQ("runs/lem.log", defaulted.Path());
    defaulted.StripDirectory();
    EXPECT_EQ("lem.log", defaulted.Path());
}

}  // namespace
