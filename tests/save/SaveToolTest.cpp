// The tintwork-save support tool, run as a program.
#include "TempDataDir.h"
#include "engine/Scene.h"
#include "save/SaveManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Passed to posix_spawn so that the tool runs with the test's own environment.
extern char** environ;

using Cobaltine::SaveFileCodec;
using TestSupport::TempDataDir;

namespace {

struct ToolRun {
    // Stays -1 when the tool cannot be started or is ended by a signal, so it cannot be mistaken
    // for an exit status.
    int status = -1;
    std::string out, err;
};

struct SaveToolTest : ::testing::Test {
    TempDataDir dir;

    // Runs the tool to its end and returns its status and output. Both streams go to files, not
    // pipes, so the tool cannot block on a full pipe while the test waits for it. The arguments
    // are taken by value because argv needs writable strings that live through the spawn.
    ToolRun Tool(std::vector<std::string> args, const std::string& stdinFile = "/dev/null") {
        std::string exe = TW_SAVE_TOOL;
        std::vector<char*> argv{exe.data()};
        for (std::string& a : args)
            argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        const std::string out = dir.Path() + "/tool.out", err = dir.Path() + "/tool.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
        // Every run in a test reuses these two files; truncating them keeps a shorter output from
        // ending in leftovers of the run before.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ToolRun run;
        pid_t pid = -1;
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = TempDataDir::Read(out).value_or("");
        run.err = TempDataDir::Read(err).value_or("");
        return run;
    }
    std::string File(const std::string& name, const std::string& bytes) {
        std::string path = dir.Path() + "/" + name;
        TempDataDir::Write(path, bytes);
        return path;
    }
};

// Saves one section the way the game does.
struct OneSection : Cobaltine::ISaveable {
    std::string SaveId() const override { return "currency_manager"; }
    nlohmann::ordered_json Save() const override {
        return nlohmann::ordered_json::parse(R"({"amounts":{"coins":20,"hints":3}})");
    }
};

} // namespace

TEST_F(SaveToolTest, DecodePrintsTheJsonOfAFileWrittenByTheGame) {
    // Declared outside the block because the manager calls Save on it while the scene is being
    // destroyed, and it never unregisters.
    OneSection section;
    {
        Engine::Scene scene;
        scene.CreateObject("save").AddComponent<Cobaltine::SaveManager>().Register(section);
    } // saved when the scene ends
    ToolRun run = Tool({"decode", dir.SaveFile()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"currency_manager\":{\"amounts\":{\"coins\":20,\"hints\":3}}}\n");

    // Encoding what decode printed gives the game's file back.
    ToolRun encoded = Tool({"encode", File("printed.json", run.out)});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    // Decode ends its output with a newline that the game's file does not have, so equal bytes
    // mean encode leaves it out.
    EXPECT_EQ(encoded.out, TempDataDir::Read(dir.SaveFile()));
}

TEST_F(SaveToolTest, EncodeThenDecodeGivesTheInputBack) {
    // The indentation and line breaks must survive the round trip, so encode has to keep the text
    // as typed rather than write the parsed document out again.
    const std::string text =
        "{\n  \"game_manager\": {\"levels\": [], \"awarded\": \"caf\xC3\xA9\", \"unlocked\": \"\"}\n}\n";
    const std::string input = File("input.json", text);
    const std::string save = dir.Path() + "/edited.txt";
    ToolRun encoded = Tool({"encode", input, "-o", save});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(encoded.out, "");
    auto document = SaveFileCodec::DecodeDocument(*TempDataDir::Read(save));
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["game_manager"]["awarded"], "caf\xC3\xA9");
    // A dash as the file name stands for standard input, which the helper opens from the encoded
    // save.
    ToolRun decoded = Tool({"decode", "-"}, save);
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out, text);
}

TEST_F(SaveToolTest, BadInputIsRefusedWithAMessageAndStatus2) {
    const std::string plainJson = File("plain.json", "{\"a\":1}");
    const std::string array = File("array.json", "[1,2]");
    const std::string broken = File("broken.json", "{\"a\":");
    // The byte FF cannot occur in UTF-8, so both commands must stop at the text check before any
    // JSON is parsed.
    const std::string binary = File("binary.bin", std::string("{\"a\":\"\xFF\"}"));
    struct Case {
        std::vector<std::string> args;
        std::string message; // the first line of the error output
    };
    // Each case has one thing wrong: the option cases name a file that exists, and the encode
    // cases fail at successive checks. Plain JSON is refused by decode because it was never
    // scrambled.
    const Case cases[] = {
        {{}, "tintwork-save: expected decode FILE or encode FILE"},
        {{"show", plainJson}, "tintwork-save: expected decode FILE or encode FILE"},
        {{"decode", plainJson, "-x"}, "tintwork-save: unknown option -x"},
        {{"decode", plainJson, "-o"}, "tintwork-save: -o needs one output file"},
        {{"decode", dir.Path() + "/missing.txt"},
         "tintwork-save: " + dir.Path() + "/missing.txt: cannot be read"},
        {{"decode", plainJson}, "tintwork-save: " + plainJson + " is not a save file: the text is not JSON"},
        {{"decode", binary}, "tintwork-save: " + binary + " is not a save file: the file is not UTF-8 text"},
        {{"encode", broken}, "tintwork-save: " + broken + " cannot be encoded: the text is not JSON"},
        {{"encode", array}, "tintwork-save: " + array + " cannot be encoded: the JSON text is not an object"},
        {{"encode", binary}, "tintwork-save: " + binary + " is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // Only the first line is compared, so further help may follow it; without a newline the
        // whole text is taken.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        // A refused input leaves standard output empty, so a redirected result never holds part of
        // a save.
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST_F(SaveToolTest, HelpDescribesBothCommands) {
    ToolRun run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    // Help that was asked for goes to standard output with status 0, unlike the usage errors
    // above.
    EXPECT_NE(run.out.find("tintwork-save decode FILE [-o OUT]"), std::string::npos);
    EXPECT_NE(run.out.find("tintwork-save encode FILE [-o OUT]"), std::string::npos);
}
