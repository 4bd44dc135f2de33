/*
 * Builds a real directory tree with symbolic links in the temp folder and checks
 * ResolvesInside(root, path) against a table of pairs. SetUp makes the tree before the test body
 * and TearDown removes it, and both work from the two path fields. The links lead inside the root,
 * outside it, to absent files and round in a circle, so comparing path text alone could not give
 * the expected answers.
 */
#include "platform/files/contained_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tumble {
namespace {

namespace fs = std::filesystem;

class ResolvesInsideTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's tree. Must
    // stay declared before root, which is built from it.
    fs::path folder = fs::temp_directory_path() / ("tumble-contained-" + std::to_string(::getpid()));
    fs::path root = folder / "root";

    // A tree left by an earlier run goes first, because creating a link over an existing name
    // throws.
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(root / "real");
        fs::create_directories(folder / "outside");
        fs::create_directories(folder / "rootlike");
        std::ofstream(root / "real" / "file.json") << "{}";
        // A relative target is read from the link's own directory, so this leads to root/real.
        fs::create_directory_symlink("real", root / "inner");
        fs::create_directory_symlink(folder / "outside", root / "out");
        fs::create_symlink(folder / "outside" / "x.json", root / "fileOut.json");
        fs::create_directory_symlink(root, folder / "rootAlias");
        // Links may be made before their targets exist, which lets these two name each other.
        fs::create_symlink("loopB", root / "loopA");
        fs::create_symlink("loopA", root / "loopB");
        fs::create_symlink("real/newFile.json", root / "danglingInside.json");
    }
    // The error_code overload reports failure without throwing out of the teardown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TEST_F(ResolvesInsideTest, FollowsEveryLinkBeforeJudging) {
    struct Case {
        fs::path root;
        fs::path path;
        bool inside;
    };
    const Case cases[] = {
        {root, root / "real" / "file.json", true},
        {root, root / "real" / "missing" / "deeper.json", true},  // parts not made yet
        {root, root, true},
        {root, root / "real" / "", true},
        {root, root / "inner" / "file.json", true},  // a link that stays inside
        {root, root / "real" / ".." / "real", true},
        {root, root / "out" / "x.json", false},
        {root, root / "out" / "not" / "yet.json", false},
        {root, root / "fileOut.json", false},  // the file itself is a link, to a file not made yet
        {root, root / "fileOut.json" / "below", false},
        {root, root / "danglingInside.json", true},
        {root, root / "loopA", false},  // cannot be resolved
        {root, root / ".." / "outside", false},
        {root / "", root / "real" / "file.json", true},  // the root written with a trailing separator
        {root / "", root / "out" / "x.json", false},
        {root, folder / "rootlike", false},  // shares the root's leading text, not its folder
        {root, folder, false},
        {folder / "rootAlias", root / "real" / "file.json", true},  // the root is resolved the same way
        {folder / "rootAlias", folder / "rootAlias" / "real", true},
        {folder / "rootAlias", folder / "outside", false},
        {folder / "missingRoot", folder / "missingRoot" / "a.json", true},
        {folder / "missingRoot", folder / "outside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string() + " : " + c.path.string());
        EXPECT_EQ(ResolvesInside(c.root, c.path), c.inside);
    }
}

}  // namespace
}  // namespace tumble
