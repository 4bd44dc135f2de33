#include "app/program.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/save_system.h"
#include "platform/content/registration.h"
#include "platform/prefs/prefs.h"
#include "tests/support/program_run.h"

namespace tumble {

// Saves one value before its first frame, so that a run shows where the save slots go.
class ProgramTestSaver : public Component {
protected:
    void OnStart() override { SaveSystem::Save("visits", 1); }
};

TUMBLE_REGISTER(ProgramTestSaver) {
    t.Base<Component>();
}

namespace {

namespace fs = std::filesystem;

using testing::RunTumble;

class Program : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tumble-program-" + std::to_string(::getpid()));
    std::string prefs = (dir / "prefs.sqlite3").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path MakeContent(const std::string& project, const std::string& scene) {
        fs::path root = dir / "content";
        fs::create_directories(root / "Scenes");
        std::ofstream(root / "project.json") << project;
        std::ofstream(root / "Scenes" / "Default.json") << scene;
        return root;
    }
};

TEST_F(Program, BootsTheDemoContentAndReportsWhatRan) {
    std::string out, err;
    ProgramResult result =
        RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--frames", "30", "--prefs", prefs}, out, err);
    EXPECT_EQ(result, ProgramResult::Ok) << err;
    EXPECT_NE(out.find("loaded scene 0 \"Default\" (Scenes/Default)"), std::string::npos) << out;
    EXPECT_NE(out.find("Ran 30 frames: 0.50 s of game time"), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

TEST_F(Program, StartsInAChosenSceneAndFeedsAnInputScript) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << R"([{"time": 0.1, "event": "keyDown", "key": "D"},
                                 {"time": 0.3, "event": "keyUp", "key": "D"},
                                 {"time": 60, "event": "keyDown", "key": "Space"}])";
    std::string out, err;
    ProgramResult result = RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--scene", "10", "--frames", "30",
                                      "--input", script.string(), "--prefs", prefs},
                                     out, err);
    EXPECT_EQ(result, ProgramResult::Ok) << err;
    EXPECT_NE(out.find("loaded scene 10 \"Arena\" (Scenes/Arena)"), std::string::npos) << out;
    EXPECT_NE(out.find("input.json: 1 events not yet due"), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

TEST_F(Program, ABadInputScriptOrSceneIndexIsBadContent) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << R"([{"time": 0, "event": "keyDown", "key": "NoSuchKey"}])";
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--input", script.string(), "--prefs", prefs},
                        out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("input.json: at /0/key"), std::string::npos) << err;
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--input", (dir / "none.json").string(),
                         "--prefs", prefs},
                        out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("none.json"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--scene", "11", "--prefs", prefs}, out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("no scene has the build index 11"), std::string::npos) << err;
}

TEST_F(Program, BadContentExitsWithTheFileAndThePlace) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})",
                                R"({"nodes": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("Default.json: at /nodes/0/components/0/type: unknown class 'NoSuchThing'"),
              std::string::npos)
        << err;
}

TEST_F(Program, EveryReaderOfBadContentExitsWithTheFileAndThePlace) {
    const std::string project = R"({"scenes": ["Scenes/Default"]})";
    const std::string noNodes = R"({"nodes": []})";
    const std::string huge = "-" + std::string(400, '1');
    const std::string overflow =
        "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing ";
    struct Case {
        const char* what;
        std::string project;
        std::string scene;
        std::map<std::string, std::string> files;  // more content files, by path under the root
        std::string script;                        // an input script, when not empty
        std::string expected;
    };
    const Case cases[] = {
        {"a number no double holds, in a scene",
         project,
         R"({"nodes": [{"position": [1e400, 0, 0]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/position/0: " + overflow + "'1e400')"},
        {"a number no double holds, in project.json",
         R"({"scenes": ["Scenes/Default"], "layers": {"8": )" + huge + "}}",
         noNodes,
         {},
         "",
         "project.json: at /layers/8: " + overflow + "'" + huge + "')"},
        {"a number no double holds, in a template",
         project,
         R"({"nodes": [{"components": [{"type": "Death", "deathParticles": [{"asset": "T/Bad"}]}]}]})",
         {{"T/Bad.json", R"({"node": {"scale": [1, 1, 1e400]}})"}},
         "",
         "T/Bad.json: at /node/scale/2: " + overflow + "'1e400')"},
        {"a number no double holds, in an input script",
         project,
         noNodes,
         {},
         R"([{"time": 1e400, "event": "keyDown", "key": "W"}])",
         "input.json: at /0/time: " + overflow + "'1e400')"},
        {"a float past its range, in a data asset",
         project,
         R"({"nodes": [{"components": [{"type": "Animator", "controller": {"asset": "Data/Bad"}}]}]})",
         {{"Data/Bad.json", R"({"type": "AnimatorController", "states": [{"name": "A", "length": 1e39}]})"}},
         "",
         "Data/Bad.json: at /states/0/length: the number 1e+39 is out of the range of a float"},
        {"a layer mask of 64 bits",
         project,
         R"({"nodes": [{"components": [{"type": "CollisionSenses", "whatIsGround": 18446744073709551615}]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/components/0/whatIsGround: a layer mask has 32 bits"},
        {"an asset outside the content root",
         project,
         R"({"nodes": [{"components": [{"type": "Animator", "controller": {"asset": "../Secret"}}]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/components/0/controller: refused resource path '../Secret': it "
         "leaves the resource root"},
        {"nesting past the limit",
         project,
         R"({"nodes": [{"name": )" + std::string(300, '[') + "]}]}",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/name/0/0/0/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "content");
        fs::path root = MakeContent(c.project, c.scene);
        for (const auto& [path, text] : c.files) {
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
        }
        std::vector<std::string> args = {"--content", root.string(), "--prefs", prefs};
        if (!c.script.empty()) {
            std::ofstream(dir / "input.json") << c.script;
            args.insert(args.end(), {"--input", (dir / "input.json").string()});
        }
        std::string out, err;
        EXPECT_EQ(RunTumble(args, out, err), ProgramResult::BadContent) << out << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(out, "");  // nothing ran
    }
}

TEST_F(Program, AMissingStartSceneOrProjectIsBadContent) {
    fs::path root = MakeContent(R"({"scenes": []})", "{}");
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("no scene has the build index 0"), std::string::npos) << err;
    std::ofstream(root / "project.json") << R"({"scenes": ["Scenes/Default"], "colour": 1})";
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("project.json: at /colour: unknown member"), std::string::npos) << err;
}

TEST_F(Program, WithOnlyAPreferenceFileTheSaveSlotsGoBesideIt) {
    fs::path root =
        MakeContent(R"({"scenes": ["Scenes/Default"]})",
                    R"({"nodes": [{"name": "A", "components": [{"type": "ProgramTestSaver"}]}]})");
    const fs::path userSaves = Prefs::DefaultFile().parent_path() / "saves";
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--frames", "1", "--prefs", prefs}, out, err),
              ProgramResult::Ok)
        << err << out;
    const fs::path slot = dir / "saves" / "DefaultSave_0.json";
    ASSERT_TRUE(fs::is_regular_file(slot));
    EXPECT_EQ(Json::parse(std::ifstream(slot))["visits"], 1);
    EXPECT_FALSE(fs::exists(userSaves / "DefaultSave_0.json"));
}

TEST_F(Program, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string expectedPart;
    };
    for (const Case& c : std::vector<Case>{{{"--frames", "many"}, "--frames"},
                                           {{"--frames", "-1"}, "--frames"},
                                           {{"--bogus"}, "bogus"},
                                           {{"--scene", "-1"}, "--scene"},
                                           {{"--content", (dir / "missing").string()}, "is not a folder"}}) {
        std::string out, err;
        EXPECT_EQ(RunTumble(c.args, out, err), ProgramResult::BadArguments);
        EXPECT_NE(err.find(c.expectedPart), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tumble
