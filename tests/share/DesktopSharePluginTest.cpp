/*
 * Runs the desktop share plugin against a throwaway home and config folder and checks what lands
 * on disk, what LastError says and what is logged. The fixture gives the plugin a clock that
 * stands still, so file names can be stated exactly, and writes a source image for the saves to
 * copy. The tests change the plugin's surroundings through files, folder modes and the environment
 * variables that the base fixture restores. Checks that depend on a missing write permission run
 * in a child process, so what they do to the plugin object is not seen afterwards in the parent.
 */
#include "DesktopTestSupport.h"

#include "common/Log.h"
#include "share/DesktopProcess.h"
#include "share/DesktopSharePlugin.h"
#include "share/NativePlugin.h"

#include <chrono>
#include <ctime>
#include <thread>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using ShareTest::DesktopHome;

namespace {
// 2026-12-24 01:02:03 local time.
std::time_t Noel() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so December is 11.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_hour = 1;
    t.tm_min = 2;
    t.tm_sec = 3;
    // A negative value lets mktime find out whether daylight saving applies. A zero would move the
    // hour by one in zones where December is in summer time.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

DesktopSharePlugin::Options At(std::time_t when) {
    DesktopSharePlugin::Options o;
    // The clock never advances, so two saves under one name meet on the same file name, which the
    // tests for numbered copies need.
    o.now = [when] { return when; };
    return o;
}

// The tests compare these bytes after a save, so a plugin that decoded and re-encoded the image
// would fail here.
const std::string PngBytes = "\x89PNG\r\n\x1a\n not really a picture, but bytes to copy";
} // namespace

struct DesktopPlugin : DesktopHome {
    // Built before SetUp points HOME at the test's folder. The saves below can land there only
    // because the plugin looks the folder up later than its construction.
    DesktopSharePlugin plugin{At(Noel())};
    std::string image;
    void SetUp() override {
        DesktopHome::SetUp();
        image = WriteFile("share_image.png", PngBytes);
    }
};

// The name is the given one, the clock's time and the source's extension. The description shows up
// neither in the name nor in the bytes.
TEST_F(DesktopPlugin, ASaveLandsInTheXdgPicturesFolderNamedAfterThePictureAndTheTime) {
    PicturesAt("$HOME/Bilder");
    EXPECT_TRUE(plugin.Exists());
    EXPECT_TRUE(plugin.HasPermission(NativePlugin::PhotosPermission));
    ASSERT_TRUE(plugin.SaveImageToPhotos(image, "fox", "A finished fox"));
    const std::string folder = home + "/Bilder/Tintwork";
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"fox-2026-12-24-010203.png"});
    EXPECT_EQ(plugin.LastSavedPath(), folder + "/fox-2026-12-24-010203.png");
    EXPECT_EQ(Read(plugin.LastSavedPath()), PngBytes);
}

TEST_F(DesktopPlugin, WithoutAConfiguredFolderOrTheToolThePicturesFolderOfHomeIsUsed) {
    // No user-dirs.dirs: the tool answers the home folder itself.
    ASSERT_TRUE(plugin.SaveImageToPhotos(image, "fox", ""));
    EXPECT_EQ(FilesIn(home + "/Pictures/Tintwork"), std::vector<std::string>{"fox-2026-12-24-010203.png"});

    // The folder is configured now, but the tool that would read it is missing, so the save still
    // goes to Pictures and not to Bilder.
    PicturesAt("$HOME/Bilder");
    DesktopSharePlugin::Options o = At(Noel());
    o.userDirTool = root + "/no-such-tool";
    DesktopSharePlugin withoutTool(o);
    ASSERT_TRUE(withoutTool.SaveImageToPhotos(image, "owl", ""));
    EXPECT_EQ(FilesIn(home + "/Pictures/Tintwork"),
              (std::vector<std::string>{"fox-2026-12-24-010203.png", "owl-2026-12-24-010203.png"}));
}

TEST_F(DesktopPlugin, TwoSavesMakeTwoFilesAndNeverOverwrite) {
    PicturesAt("$HOME/Bilder");
    ASSERT_TRUE(plugin.SaveImageToPhotos(image, "fox", ""));
    const std::string second = WriteFile("second.png", "other bytes");
    ASSERT_TRUE(plugin.SaveImageToPhotos(second, "fox", ""));
    const std::string folder = home + "/Bilder/Tintwork";
    // FilesIn sorts by character and '-' comes before '.', so the numbered copy is listed ahead of
    // the first file.
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"fox-2026-12-24-010203-2.png", "fox-2026-12-24-010203.png"}));
    EXPECT_EQ(Read(folder + "/fox-2026-12-24-010203.png"), PngBytes);
    EXPECT_EQ(Read(folder + "/fox-2026-12-24-010203-2.png"), "other bytes");
}

TEST_F(DesktopPlugin, AReadOnlyPicturesFolderIsAMissingPermissionAndTheSaveFails) {
    PicturesAt("$HOME/Bilder");
    const std::string folder = home + "/Bilder/Tintwork";
    // Made in advance so that the save meets an existing folder it may not write to, and not one
    // it could create itself.
    std::filesystem::create_directories(folder);
    ::chmod((home + "/Bilder").c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // The child works on its own copy of the plugin, so LastError has to be read inside the
    // lambda, after the save that sets it. The rfind at position 0 is a prefix test that leaves
    // out the system's reason at the end.
    EXPECT_TRUE(RunUnprivileged([&] {
        LogCapture cap;
        return !plugin.HasPermission(NativePlugin::PhotosPermission) &&
               !plugin.SaveImageToPhotos(image, "fox", "") &&
               plugin.LastError().rfind("cannot write " + folder + "/fox-2026-12-24-010203.png: ", 0) == 0;
    }));
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(DesktopPlugin, NoPicturesFolderAndNoWritableHomeFailsAndWritesNothingElsewhere) {
    ::chmod(home.c_str(), 0555);
    // Taken after the mode change and compared after each failed save. It covers the paths under
    // the test's root, home and config folders included.
    const auto before = Tree();
    EXPECT_TRUE(RunUnprivileged([&] {
        LogCapture cap;
        // Not a permission of the Pictures folder, which does not exist: the save tells why.
        return plugin.HasPermission(NativePlugin::PhotosPermission) &&
               !plugin.SaveImageToPhotos(image, "fox", "") &&
               plugin.LastError().rfind("cannot make the folder " + home + "/Pictures/Tintwork: ", 0) == 0;
    }));
    EXPECT_EQ(Tree(), before);

    ::unsetenv("HOME");
    LogCapture cap;
    // Runs in the parent, since a missing HOME stops the save whatever the user may write.
    EXPECT_FALSE(plugin.SaveImageToPhotos(image, "fox", ""));
    EXPECT_EQ(plugin.LastError(), "there is no home folder (HOME is not set)");
    EXPECT_EQ(Tree(), before);
}

TEST_F(DesktopPlugin, FileStemsKeepOnlyPlainCharacters) {
    // Letters, digits, '_' and '-' stay, and each other character becomes one '_'. The six
    // characters of "../../" give six underscores and the later '/' one more, so no name can lead
    // out of the folder. An empty name becomes "picture".
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {{"fox", "fox-2026-12-24-010203"},
                 {"sea_turtle-2", "sea_turtle-2-2026-12-24-010203"},
                 {"../../etc/passwd", "______etc_passwd-2026-12-24-010203"},
                 {"a b", "a_b-2026-12-24-010203"},
                 {"", "picture-2026-12-24-010203"}};
    for (const auto& c : cases)
        EXPECT_EQ(DesktopSharePlugin::FileStem(c.name, Noel()), c.stem) << c.name;
}

// An app that is not installed is an ordinary answer: false, with an empty LastError and no logged
// error, unlike a share that failed.
TEST_F(DesktopPlugin, NamedAppSharesAreNotInstalledAndTheCameraIsNeverGranted) {
    LogCapture cap;
    EXPECT_FALSE(plugin.TryShareToTwitter(image));
    EXPECT_FALSE(plugin.TryShareToInstagram(image));
    EXPECT_EQ(plugin.LastError(), "");
    EXPECT_FALSE(plugin.HasPermission(NativePlugin::CameraPermission));
    EXPECT_TRUE(plugin.HasPermission(NativePlugin::ReadExternalStoragePermission));
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
}

TEST_F(DesktopPlugin, ShareToOtherStartsTheOpenerWithThePathAsItsOneArgumentWithoutAShell) {
    // A stand-in opener that writes its arguments, one per line.
    const std::string bin = root + "/bin";
    std::filesystem::create_directories(bin);
    const std::string log = root + "/opened.txt";
    // The script writes to a .part file and renames it at the end, so the log exists only once it
    // is complete and the wait below cannot read half of it. The system folders stay in PATH for
    // the script's own mv.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << log
                                     << ".part\"\nmv \"" << log << ".part\" \"" << log << "\"\n";
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    // Blanks, quotes and a command substitution: a shell would split or run them.
    const std::string odd = root + "/my picture 'one' $(touch " + root + "/ran).png";
    // No file of this name is ever created; the plugin hands the path on without needing it to
    // exist.
    EXPECT_TRUE(plugin.ShareToOther(odd));
    // The opener runs detached; wait (generously) for its answer.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The first line is the argument count. A path split at its blanks would give a number above
    // 1.
    EXPECT_EQ(Read(log), "1\n" + odd + "\n");
    // This file would appear if a shell had run the touch inside the name.
    EXPECT_FALSE(std::filesystem::exists(root + "/ran"));
}

TEST_F(DesktopPlugin, AMissingOpenerIsReported) {
    const std::string empty = root + "/empty-bin";
    // As the whole of PATH, an empty folder hides an xdg-open installed on the machine running the
    // tests.
    std::filesystem::create_directories(empty);
    ::setenv("PATH", empty.c_str(), 1);
    LogCapture cap;
    EXPECT_FALSE(plugin.ShareToOther(image));
    EXPECT_EQ(plugin.LastError(), "xdg-open is not installed (not found in PATH)");
    EXPECT_TRUE(
        cap.Contains(LogLevel::Error, "[DesktopSharePlugin] xdg-open is not installed (not found in PATH)"));
}

TEST_F(DesktopPlugin, AnOpenerThatCannotBeExecutedIsReported) {
    // Executable by its mode, but not a program the system can start.
    const std::string bin = root + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "not a program";
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    std::string error;
    LogCapture cap;
    // The start fails only when the system tries to execute the file, yet the error still reaches
    // the caller. It also shows that no shell is tried instead, as execvp would do for a file in
    // an unknown format.
    EXPECT_FALSE(DesktopProcess::StartDetached(bin + "/xdg-open", {image}, error));
    EXPECT_EQ(error, "cannot start " + bin + "/xdg-open: Exec format error");
}

TEST_F(DesktopPlugin, AnImageKeepsItsKindAndAFolderOfFramesIsCopiedWhole) {
    PicturesAt("$HOME/Pictures");
    const std::string gif = WriteFile("timelapse.gif", "GIF89a bytes");
    ASSERT_TRUE(plugin.SaveImageToPhotos(gif, "fox-timelapse", "A time-lapse"));
    const std::string folder = home + "/Pictures/Tintwork";
    EXPECT_EQ(plugin.LastSavedPath(), folder + "/fox-timelapse-2026-12-24-010203.gif");
    EXPECT_EQ(Read(plugin.LastSavedPath()), "GIF89a bytes");

    // Given a folder, the plugin makes a folder named by the same stem without an extension, and
    // the frames keep their own names inside it.
    const std::string frames = root + "/frames";
    std::filesystem::create_directories(frames);
    std::ofstream(frames + "/frame-0000.png") << "first";
    std::ofstream(frames + "/frame-0001.png") << "second";
    ASSERT_TRUE(plugin.SaveImageToPhotos(frames, "fox-timelapse", "A time-lapse")) << plugin.LastError();
    EXPECT_EQ(plugin.LastSavedPath(), folder + "/fox-timelapse-2026-12-24-010203");
    EXPECT_EQ(FilesIn(plugin.LastSavedPath()),
              (std::vector<std::string>{"frame-0000.png", "frame-0001.png"}));
    EXPECT_EQ(Read(plugin.LastSavedPath() + "/frame-0001.png"), "second");
    // A second save in the same second gets a folder of its own; nothing is overwritten.
    ASSERT_TRUE(plugin.SaveImageToPhotos(frames, "fox-timelapse", "A time-lapse"));
    EXPECT_EQ(plugin.LastSavedPath(), folder + "/fox-timelapse-2026-12-24-010203-2");

    const std::string empty = root + "/empty";
    std::filesystem::create_directories(empty);
    // A folder without images is an error, so the player is not told of a save that holds nothing.
    EXPECT_FALSE(plugin.SaveImageToPhotos(empty, "fox-timelapse", ""));
    EXPECT_EQ(plugin.LastError(), "there are no images in " + empty);
}
