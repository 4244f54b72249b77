/*
 * Tests PassFolder and InPassFolder. The first test builds a temporary study folder holding a
 * table, a folder named like a table and a table in a subfolder. It checks that PassFolder gives
 * the configuration's folder only when the table named relative to it is an existing file, and
 * gives "" otherwise. The second test checks that InPassFolder joins only relative names onto the
 * folder.
 */
#include "config/PassFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(PassFolderTest, ConfigurationsFolderOnlyWhenTheTableIsThere) {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/lem_passfolder_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string study = pattern;
    std::filesystem::create_directory(study + "/sub");
    // A directory with a table's name checks that a folder is not taken for a table.
    std::filesystem::create_directory(study + "/t_fold2_train.isf");
    std::ofstream(study + "/t_fold1_train.isf") << "**ATTRIBUTES\n";
    std::ofstream(study + "/sub/t.isf") << "**ATTRIBUTES\n";

    struct Case {
        std::string config;
        std::string table;
        std::string folder;
    };
    const Case cases[] = {
        {study + "/t_cv.cfg", "t_fold1_train.isf", study},
        {study + "/t_cv.cfg", "sub/t.isf", study},
        {study + "/t_cv.cfg", "t_fold3_train.isf", ""},           // not there: the name as it stands
        {study + "/t_cv.cfg", "t_fold2_train.isf", ""},           // a folder is no table
        {study + "/t_cv.cfg", study + "/t_fold1_train.isf", ""},  // absolute
        {"t_cv.cfg", "t_fold1_train.isf", ""},                    // the configuration in the current folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config + " " + c.table);
        EXPECT_EQ(c.folder, PassFolder(FileName(c.config.c_str()), c.table));
    }
    // The configuration's folder named another way while it is the current
    // one: the names as they stand.
    const std::filesystem::path previous = std::filesystem::current_path();
    // EXPECT rather than ASSERT below, so a failure cannot return before the old current folder is
    // restored and the study removed.
    std::filesystem::current_path(study);
    EXPECT_EQ("", PassFolder(FileName((study + "/t_cv.cfg").c_str()), "t_fold1_train.isf"));
    EXPECT_EQ("", PassFolder(FileName("./t_cv.cfg"), "t_fold1_train.isf"));
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(study);
}

// An empty folder leaves the name alone, "/" gains no doubled slash, and an absolute name ignores
// the folder.
TEST(PassFolderTest, JoinsRelativeNamesOnly) {
    EXPECT_EQ("a.isf", InPassFolder("", "a.isf"));
    EXPECT_EQ("runs/a.isf", InPassFolder("runs", "a.isf"));
    EXPECT_EQ("/a.isf", InPassFolder("/", "a.isf"));
    EXPECT_EQ("/data/a.isf", InPassFolder("runs", "/data/a.isf"));
}

}  // namespace
