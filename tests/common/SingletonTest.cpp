/*
 * Checks two kinds of singleton. A component type keeps the first component created in a scene as
 * its instance, until that component's object is destroyed. A settings asset is loaded from a JSON
 * resource on first use and then kept, with its defaults in place when the resource is missing,
 * malformed or refused. The kept assets and the resource root outlast a single test, so the
 * fixture resets them around each one. Log messages are compared word for word, so each capture
 * starts before the call it watches.
 */
#include "common/Log.h"
#include "common/components/SingletonComponent.h"
#include "common/components/SingletonSettingsAsset.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Cobaltine;

namespace {
struct GameManagerStub : SingletonComponent<GameManagerStub> {};
} // namespace

TEST(SingletonComponent, FirstCreatedBecomesTheInstanceAndASecondWarns) {
    LogCapture cap;
    Engine::Scene scene;
    auto& first = scene.CreateObject("a").AddComponent<GameManagerStub>();
    EXPECT_TRUE(GameManagerStub::Exists());
    EXPECT_EQ(GameManagerStub::Instance(), &first);
    scene.CreateObject("b").AddComponent<GameManagerStub>();
    EXPECT_EQ(cap.Texts(LogLevel::Warning),
              std::vector<std::string>{"[SingletonComponent] Instance already set for type GameManagerStub"});
    EXPECT_EQ(GameManagerStub::Instance(), &first);
}

TEST(SingletonComponent, InstanceWithNoneInTheSceneWarnsAndIsNull) {
    LogCapture cap;
    Engine::Scene scene;
    // Exists runs under the same capture, and just one warning is expected below, so asking
    // whether there is an instance must stay silent while fetching a missing one warns.
    EXPECT_FALSE(GameManagerStub::Exists());
    EXPECT_EQ(GameManagerStub::Instance(), nullptr);
    EXPECT_EQ(cap.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[SingletonComponent] Returning null instance for component of type GameManagerStub."});
}

TEST(SingletonComponent, DestroyingTheInstanceClearsIt) {
    Engine::Scene scene;
    Engine::FixedClock clock;
    auto& o = scene.CreateObject("a");
    o.AddComponent<GameManagerStub>();
    o.Destroy();
    // The check follows a whole frame, so it holds whether the object goes at once or at the end
    // of the frame.
    scene.Step(clock);
    EXPECT_FALSE(GameManagerStub::Exists());
}

namespace {

struct SampleSettings : SingletonSettingsAsset<SampleSettings> {
    bool adsEnabled = false;
    std::string networkId = "None";
    int retries = 3;
    bool Load(const nlohmann::ordered_json& json) override {
        // The current value is passed as the fallback, so a missing member keeps its default. A
        // member of the wrong type makes value() throw instead of falling back.
        adsEnabled = json.value("adsEnabled", adsEnabled);
        networkId = json.value("networkId", networkId);
        retries = json.value("retries", retries);
        // By now the members are already overwritten. For {"retries":-1,"adsEnabled":true} this
        // returns false with adsEnabled true, so the caller has to drop this object to hand out an
        // empty asset.
        return retries >= 0;
    }
};
// Has no Load of its own; the default 7 shows that an empty asset still carries its initial
// values.
struct MissingSettings : SingletonSettingsAsset<MissingSettings> {
    int value = 7;
};

// A resource root of its own, removed afterwards; the previous root is restored.
struct SettingsFixture : ::testing::Test {
    std::filesystem::path root;
    std::string previousRoot;
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() / ("tw_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "settings");
        // Read before SetRoot replaces it, since TearDown puts this value back.
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(root.string());
        // An asset kept from an earlier test would be returned without reading this test's
        // resource.
        SampleSettings::Unload();
        MissingSettings::Unload();
    }
    void TearDown() override {
        SampleSettings::Unload();
        MissingSettings::Unload();
        Engine::Resources::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    void WriteResource(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written before
        // the next call reads it. An existing file is replaced.
        std::ofstream(root / "settings" / name, std::ios::binary) << text;
    }
};

} // namespace

TEST_F(SettingsFixture, LoadsThePackagedResourceNamedAfterItsTypeOnce) {
    EXPECT_EQ(SampleSettings::ResourcePath(), "settings/SampleSettings.json");
    WriteResource("SampleSettings.json", R"({"adsEnabled":true,"networkId":"AdMob"})");
    LogCapture cap;
    SampleSettings& s = SampleSettings::Instance();
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_EQ(s.networkId, "AdMob");
    EXPECT_EQ(s.retries, 3); // missing member keeps its default
    EXPECT_TRUE(cap.Lines().empty());
    WriteResource("SampleSettings.json", R"({"adsEnabled":false})");
    EXPECT_EQ(&SampleSettings::Instance(), &s);
    EXPECT_TRUE(SampleSettings::Instance().adsEnabled); // loaded once per run
}

TEST_F(SettingsFixture, MissingResourceGivesAnEmptyAssetAndSaysSo) {
    LogCapture cap;
    MissingSettings& s = MissingSettings::Instance();
    EXPECT_EQ(s.value, 7);
    EXPECT_EQ(cap.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[SingletonSettingsAsset] No settings resource settings/MissingSettings.json, "
                  "using an empty MissingSettings"});
    // The empty asset is kept like a loaded one, so the second call does not warn again.
    MissingSettings::Instance();
    EXPECT_EQ(cap.Lines().size(), 1u);
}

TEST_F(SettingsFixture, DamagedResourcesGiveAnEmptyAssetWithAnError) {
    // The first text does not parse and the second parses to an array; both get the same message.
    // The third is an object that Load refuses.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{not json",
         "[SingletonSettingsAsset] Settings resource settings/SampleSettings.json is not a JSON object, "
         "using an empty SampleSettings"},
        {"[1,2]",
         "[SingletonSettingsAsset] Settings resource settings/SampleSettings.json is not a JSON object, "
         "using an empty SampleSettings"},
        {R"({"retries":-1,"adsEnabled":true})", "[SingletonSettingsAsset] Settings resource "
                                                "settings/SampleSettings.json could not be read (it has a "
                                                "wrong form), using an empty SampleSettings"},
    };
    for (const auto& c : cases) {
        // Without this, the second case would get the asset kept from the first and log no error.
        SampleSettings::Unload();
        WriteResource("SampleSettings.json", c.text);
        LogCapture cap;
        const SampleSettings& s = SampleSettings::Instance();
        EXPECT_FALSE(s.adsEnabled) << c.text;
        EXPECT_EQ(s.retries, 3) << c.text;
        EXPECT_EQ(cap.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    }
}

TEST_F(SettingsFixture, WrongValueTypeIsCaughtAndGivesAnEmptyAsset) {
    WriteResource("SampleSettings.json", R"({"adsEnabled":"yes","networkId":"AdMob"})");
    LogCapture cap;
    const SampleSettings& s = SampleSettings::Instance();
    // "yes" is no bool, so Load throws at its first member and never reaches networkId.
    EXPECT_EQ(s.networkId, "None");
    ASSERT_EQ(cap.Count(LogLevel::Error), 1u);
    // rfind from position 0 is a prefix test; the reason inside the parentheses is left open.
    EXPECT_EQ(cap.Texts(LogLevel::Error)[0].rfind("[SingletonSettingsAsset] Settings resource "
                                                  "settings/SampleSettings.json could not be read (",
                                                  0),
              0u);
}
