// The share plugin's Java bridge against a real JVM started in this process, with Java classes of
// our own under the plugin's class names (java/) that record every call and answer as the plugin
// would. The class path comes from TW_JNI_CLASSPATH: CTest runs this binary twice, once with the
// plugin classes (suite JavaBridge) and once with only the recorder, the plugin absent (suite
// JavaBridgeWithoutPlugin), because a process can start only one JVM.
#include "common/Log.h"
#include "common/Utf.h"
#include "share/NativePlugin.h"
#include "share/jni/JniSharePlugin.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
// Both are filled in once, by Jvm::SetUp. A JNIEnv belongs to one thread, here the one that
// created the JVM, so env may be used only from the thread the tests run on.
JavaVM* vm = nullptr;
JNIEnv* env = nullptr;

class Jvm : public ::testing::Environment {
public:
    void SetUp() override {
        const char* cp = std::getenv("TW_JNI_CLASSPATH");
        ASSERT_NE(cp, nullptr) << "TW_JNI_CLASSPATH names the test classes";
        // The option holds a bare pointer into this string, so the string has to live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + cp;
        // The small heap and the serial collector keep the JVM light. -Xrs keeps it from taking
        // over signals such as SIGINT and SIGTERM, which stay with the test process.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(std::size(options));
        args.options = options;
        // An option this JVM does not know makes the creation fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        void* e = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &e, &args), JNI_OK);
        env = static_cast<JNIEnv*>(e);
    }
    void TearDown() override {
        // Still null when SetUp gave up before a JVM was created.
        if (vm)
            vm->DestroyJavaVM();
    }
};
// Registered while globals are initialised, so it is in place before the tests start. GoogleTest
// owns the object and deletes it.
const auto* jvm = ::testing::AddGlobalTestEnvironment(new Jvm);

// The recorder class tintwork.test.Calls, read and set through JNI in local frames of the test's own.
struct Recorder {
    // Returns a local reference that is good only inside the caller's frame, so callers push a
    // frame first.
    jclass Class() { return env->FindClass("tintwork/test/Calls"); }
    void Static(const char* name) {
        // The test thread never returns to Java, so nothing would free local references on its
        // own. Popping the frame drops those made since the push; nullptr means that no reference
        // is carried out of it.
        env->PushLocalFrame(4);
        jclass c = Class();
        env->CallStaticVoidMethod(c, env->GetStaticMethodID(c, name, "()V"));
        env->PopLocalFrame(nullptr);
    }
    int Int(const char* name) {
        env->PushLocalFrame(4);
        jclass c = Class();
        // A plain int, so it stays valid after the frame is gone.
        const int n = env->CallStaticIntMethod(c, env->GetStaticMethodID(c, name, "()I"));
        env->PopLocalFrame(nullptr);
        return n;
    }
    void Reset() { Static("reset"); }
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        const int n = Int("count");
        for (int i = 0; i < n; ++i) {
            // One frame for each line, so the number of live references does not grow with the
            // length of the log.
            env->PushLocalFrame(4);
            jclass c = Class();
            auto s = static_cast<jstring>(
                env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "get", "(I)Ljava/lang/String;"), i));
            // Read as UTF-16: JNI's own UTF-8 form writes characters outside the BMP differently.
            const jchar* units = env->GetStringChars(s, nullptr);
            // The characters belong to the JVM until they are released and need not end in a zero,
            // so the length is asked for separately, in UTF-16 units, and the text is converted
            // before the release.
            lines.push_back(Utf::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units),
                                                            size_t(env->GetStringLength(s)))));
            env->ReleaseStringChars(s, units);
            env->PopLocalFrame(nullptr);
        }
        return lines;
    }
    void SetFlag(const char* name, bool value) {
        env->PushLocalFrame(4);
        jclass c = Class();
        env->SetStaticBooleanField(c, env->GetStaticFieldID(c, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
        env->PopLocalFrame(nullptr);
    }
    void Grant(const char* permission) {
        env->PushLocalFrame(4);
        jclass c = Class();
        // NewStringUTF expects JNI's modified UTF-8, which is the same as plain ASCII for
        // permission names like these.
        env->CallStaticVoidMethod(c, env->GetStaticMethodID(c, "grant", "(Ljava/lang/String;)V"),
                                  env->NewStringUTF(permission));
        env->PopLocalFrame(nullptr);
    }
};
} // namespace

struct JavaBridge : ::testing::Test {
    // Fixtures are constructed after the global environment's SetUp, so vm already holds the JVM
    // here.
    JniSharePlugin plugin{vm};
    Recorder recorder;
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        // The recorder's state is static in a JVM shared by all tests of the process, so calls and
        // flags from an earlier test would otherwise show up in this one.
        recorder.Reset();
        NativePlugin::SetPlugin(&plugin);
    }
    void TearDown() override {
        NativePlugin::SetPlugin(nullptr);
        // Checked after every test, since most JNI calls are not allowed while an exception is
        // pending and a leftover one would upset the next test.
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }
};

TEST_F(JavaBridge, EveryOperationCallsItsStaticMethodWithItsArgumentsInOrder) {
    // Only this permission is granted, so the camera and read-storage questions below must answer
    // false.
    recorder.Grant(NativePlugin::PhotosPermission);
    EXPECT_TRUE(NativePlugin::Exists());
    EXPECT_TRUE(NativePlugin::TryShareToTwitter("/data/images/share_image.png"));
    EXPECT_TRUE(NativePlugin::TryShareToInstagram("/data/images/share_image.png"));
    EXPECT_TRUE(NativePlugin::ShareToOther("/data/images/share_image.png"));
    EXPECT_TRUE(NativePlugin::HasPhotosPermission());
    EXPECT_FALSE(NativePlugin::HasCameraPermission());
    EXPECT_FALSE(NativePlugin::HasReadExternalStoragePermission());
    EXPECT_TRUE(NativePlugin::SaveImageToPhotos("/data/images/share_image.png", "Fox", "A finished fox"));
    EXPECT_TRUE(NativePlugin::ShowImagePicker("GameScreen", "OnImagePicked", "/sdcard/x.png"));
    NativePlugin::RequestPhotosPermission("ShareManager", "OnPhotosPermissionGranted");
    NativePlugin::RequestCameraPermission("ShareManager", "OnCameraPermissionGranted");
    // The recorder puts '|' between arguments. The leading '|' in the first two lines shows that
    // those methods take an argument ahead of the path, which is blank here.
    const std::vector<std::string> expected = {
        "Share.shareToTwitter(|/data/images/share_image.png)",
        "Share.shareToInstagram(|/data/images/share_image.png)",
        "Share.shareToOther(/data/images/share_image.png)",
        "Utils.hasPermission(android.permission.WRITE_EXTERNAL_STORAGE)",
        "Utils.hasPermission(android.permission.CAMERA)",
        "Utils.hasPermission(android.permission.READ_EXTERNAL_STORAGE)",
        "Utils.saveImageToGallery(/data/images/share_image.png|Fox|A finished fox)",
        "ImagePicker.showImagePicker(GameScreen|OnImagePicked|/sdcard/x.png)",
    };
    EXPECT_EQ(recorder.Log(), expected); // Exists and the permission requests call nothing
}

// False with an empty LastError means "not installed"; a call that failed leaves a text there, as
// the next test shows.
TEST_F(JavaBridge, AnAppThatIsNotInstalledAnswersFalseWithoutAnError) {
    recorder.SetFlag("twitterInstalled", false);
    recorder.SetFlag("instagramInstalled", false);
    LogCapture cap;
    EXPECT_FALSE(NativePlugin::TryShareToTwitter("/p.png"));
    EXPECT_EQ(NativePlugin::LastError(), "");
    EXPECT_FALSE(NativePlugin::TryShareToInstagram("/p.png"));
    EXPECT_EQ(NativePlugin::LastError(), "");
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    // Both calls reached Java, so the answers came from the plugin and not from a check made
    // before it.
    EXPECT_EQ(recorder.Log().size(), 2u);
}

TEST_F(JavaBridge, AJavaExceptionBecomesAFailureAndTheNextCallWorks) {
    // Affects a single call: the second share below succeeds without the flag being set back.
    recorder.SetFlag("throwNext", true);
    LogCapture cap;
    EXPECT_FALSE(NativePlugin::ShareToOther("/p.png"));
    // The bridge has to clear the exception itself before returning, or its next JNI call would
    // run with one pending.
    EXPECT_FALSE(env->ExceptionCheck());
    // The text is the operation's name followed by the exception's class and message. The log line
    // carries the same text behind its tag.
    EXPECT_EQ(NativePlugin::LastError(),
              "ShareToOther: java.lang.IllegalStateException: plugin failure in Share.shareToOther");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[NativePlugin] ShareToOther: java.lang.IllegalStateException: "
                                              "plugin failure in Share.shareToOther"));
    EXPECT_TRUE(NativePlugin::ShareToOther("/p.png"));
    // A successful call empties the error that the failed one left.
    EXPECT_EQ(NativePlugin::LastError(), "");
    // The call that threw is not recorded, so only the second one is listed.
    EXPECT_EQ(recorder.Log(), std::vector<std::string>{"Share.shareToOther(/p.png)"});
}

// Standard UTF-8 writes the fox in four bytes, while JNI's modified form uses six, three for each
// half of the surrogate pair. Passing the path's bytes straight to NewStringUTF would therefore
// not keep it intact.
TEST_F(JavaBridge, TextOutsideAsciiReachesJavaUnchanged) {
    // A path with an accented letter and a character outside the BMP (a surrogate pair in Java).
    EXPECT_TRUE(NativePlugin::ShareToOther("/home/zoë/🦊.png"));
    EXPECT_EQ(recorder.Log(), std::vector<std::string>{"Share.shareToOther(/home/zoë/🦊.png)"});
}

TEST_F(JavaBridge, ManyCallsLeaveNoLocalReferenceBehind) {
    // This thread never returns to Java, so a local reference the bridge kept would keep its
    // argument string reachable until the end of the test.
    constexpr int Calls = 2000;
    for (int i = 0; i < Calls; ++i) {
        // A new path in each round gives Java a new string each time, so a kept reference would
        // hold on to an argument of its own.
        const std::string path = "/data/images/share_image_" + std::to_string(i) + ".png";
        ASSERT_TRUE(NativePlugin::Exists());
        ASSERT_TRUE(NativePlugin::TryShareToTwitter(path));
        ASSERT_TRUE(NativePlugin::ShareToOther(path));
        // Called for the references it makes; its answer does not matter here.
        NativePlugin::HasPhotosPermission();
        ASSERT_TRUE(NativePlugin::SaveImageToPhotos(path, "name", "description"));
    }
    recorder.SetFlag("throwNext", true);
    // The failing path is included because fetching an exception's text creates local references
    // too.
    EXPECT_FALSE(NativePlugin::ShareToOther("/fails.png"));
    // Four recorded calls in each round, 2000 * 4 = 8000. Exists is not recorded, and neither is
    // the call that threw.
    EXPECT_EQ(recorder.Int("count"), Calls * 4);
    EXPECT_EQ(recorder.Int("liveArguments"), 0);
}

// Needs no recorder, because without the plugin classes no call gets as far as being recorded.
struct JavaBridgeWithoutPlugin : ::testing::Test {
    JniSharePlugin plugin{vm};
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        NativePlugin::SetPlugin(&plugin);
    }
    void TearDown() override {
        NativePlugin::SetPlugin(nullptr);
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }
};

TEST_F(JavaBridgeWithoutPlugin, ExistsIsFalseAndLogsOncePerCall) {
    LogCapture cap;
    EXPECT_FALSE(NativePlugin::Exists());
    EXPECT_FALSE(NativePlugin::Exists());
    // Two calls give two errors, so the missing plugin is reported anew each time and not only at
    // the first question.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[NativePlugin] SharePlugin has not been imported."));
}

TEST_F(JavaBridgeWithoutPlugin, OperationsFailWithTheMissingClassAndLeaveNoExceptionPending) {
    LogCapture cap;
    EXPECT_FALSE(NativePlugin::TryShareToTwitter("/p.png"));
    EXPECT_FALSE(env->ExceptionCheck());
    // Only the start is compared, so whatever the JVM adds after the class name does not matter.
    EXPECT_EQ(NativePlugin::LastError().rfind(
                  "TryShareToTwitter: java.lang.NoClassDefFoundError: com/tessel/share/Share", 0),
              0u)
        << NativePlugin::LastError();
    // The permission question also answers false when the class is missing, so false alone does
    // not mean that the user refused.
    EXPECT_FALSE(NativePlugin::HasPhotosPermission());
    EXPECT_FALSE(NativePlugin::ShowImagePicker("a", "b", "c"));
    // One error for each of the three operations above, the permission question included.
    EXPECT_EQ(cap.Count(LogLevel::Error), 3u);
}
