/*
 * Runs each plugin operation as a chain of JNI steps inside a stack-allocated Call: find the
 * class, find the static method, make the Java strings, invoke. Steps need no checks between them,
 * because once one fails the rest return null or false without touching the JVM, and the final
 * result is false. Constructing a Call clears the plugin's lastError, and the first failure fills
 * it with the operation's name and the reason. The Call must stay in scope until the last step,
 * since its destructor releases the references.
 */
#include "share/jni/JniSharePlugin.h"

#include "common/Log.h"
#include "common/Utf.h"

#include <initializer_list>

namespace Cobaltine::Tintwork {

// One operation's visit to Java: a local frame for every reference it makes, and the exception
// check after each step. The first failure is kept; later steps are skipped.
class JniSharePlugin::Call {
public:
    // A failure here leaves ok false, so no later step uses a null env or an unframed one. Eight
    // references cover the largest operation: a class and three strings, plus the throwable,
    // Object class and string that TakeException may add, make seven.
    Call(JniSharePlugin& plugin, const char* operation) : plugin(plugin), operation(operation) {
        plugin.lastError.clear();
        env = plugin.Env();
        if (!env) {
            Fail("the Java virtual machine is not available");
        } else if (env->PushLocalFrame(8) != 0) {
            // A failed push leaves an OutOfMemoryError pending, which must be cleared before any
            // other JNI call; its text is dropped for the fixed message.
            TakeException();
            Fail("no room for local references");
        } else {
            framed = true;
        }
    }
    // Popping frees the classes and strings the steps returned, so none of them may be kept beyond
    // the Call. Passing null carries no reference out to the enclosing frame.
    ~Call() {
        if (framed)
            env->PopLocalFrame(nullptr);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool Ok() const { return ok; }

    jclass Class(const char* name) {
        if (!ok)
            return nullptr;
        jclass c = env->FindClass(name);
        if (Check() && !c)
            Fail(std::string("class ") + name + " not found");
        return ok ? c : nullptr;
    }

    jmethodID StaticMethod(jclass c, const char* name, const char* signature) {
        if (!ok)
            return nullptr;
        jmethodID m = env->GetStaticMethodID(c, name, signature);
        if (Check() && !m)
            Fail(std::string("static method ") + name + signature + " not found");
        return ok ? m : nullptr;
    }

    jstring String(const std::string& utf8) {
        if (!ok)
            return nullptr;
        // Java strings are UTF-16; JNI's own UTF-8 form differs from standard UTF-8 outside the BMP.
        const std::u16string units = Utf::ToUtf16(utf8);
        // NewString takes a count of UTF-16 units, not characters, and needs no terminator: a
        // character outside the BMP, such as U+1F600, counts as 2.
        jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
        if (Check() && !s)
            Fail("cannot make a Java string");
        return ok ? s : nullptr;
    }

    bool CallBoolean(jclass c, jmethodID m, std::initializer_list<jvalue> args) {
        if (!ok)
            return false;
        // The A form reads arguments from an array with no count or type check, so args must match
        // the method's signature in number and order.
        const jboolean r = env->CallStaticBooleanMethodA(c, m, args.begin());
        // The result is meaningful only when no exception is pending, so Check comes first. False
        // covers both a Java false, which leaves lastError empty, and a failure, which fills it.
        return Check() && r == JNI_TRUE;
    }

    bool CallVoid(jclass c, jmethodID m, std::initializer_list<jvalue> args) {
        if (!ok)
            return false;
        env->CallStaticVoidMethodA(c, m, args.begin());
        return Check();
    }

    // Failures are logged, except where the caller only asks whether something is there.
    void SetQuiet() { quiet = true; }

private:
    // False (and the failure kept) when a Java exception is pending; the exception is cleared.
    bool Check() {
        if (!env->ExceptionCheck())
            return true;
        Fail(TakeException());
        return false;
    }

    std::string TakeException() {
        jthrowable t = env->ExceptionOccurred();
        // Cleared before the lookups below, because JNI forbids FindClass and method calls while
        // an exception is pending. The local reference t keeps the throwable usable afterwards.
        env->ExceptionClear();
        std::string text = "a Java exception";
        if (!t)
            return text;
        jclass object = env->FindClass("java/lang/Object");
        jmethodID toString = object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
        jstring s = toString ? static_cast<jstring>(env->CallObjectMethod(t, toString)) : nullptr;
        // Looking up or running toString can throw as well; that second exception is dropped and
        // the generic text stands.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (s) {
            const jchar* chars = env->GetStringChars(s, nullptr);
            if (chars) {
                // The characters are not null-terminated, so the length has to come from
                // GetStringLength.
                text = Utf::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars),
                                                       size_t(env->GetStringLength(s))));
                env->ReleaseStringChars(s, chars);
            }
        }
        // Made outside the operation's frame when the frame could not be pushed.
        if (!framed) {
            env->DeleteLocalRef(s);
            env->DeleteLocalRef(object);
            env->DeleteLocalRef(t);
        }
        return text;
    }

    // Only the first failure is recorded, since it is the cause. The text reads like
    // "ShareToOther: class com/tessel/share/Share not found".
    void Fail(const std::string& why) {
        if (!ok)
            return;
        ok = false;
        plugin.lastError = std::string(operation) + ": " + why;
        if (!quiet)
            LogError("[NativePlugin] " + plugin.lastError);
    }

    JniSharePlugin& plugin;
    // Not copied, so the name must outlive the Call; the operations pass string literals.
    const char* operation;
    JNIEnv* env = nullptr;
    bool framed = false;
    bool ok = true;
    bool quiet = false;
};

namespace {
jvalue Arg(jobject o) {
    jvalue v;
    v.l = o;
    return v;
}
} // namespace

JniSharePlugin::JniSharePlugin(JavaVM* vm) : vm(vm) {}

// Asked for on each operation because a JNIEnv is valid only on its own thread. A detached thread
// is attached and stays so; a null machine, or one without JNI 1.6, gives null and the operation
// fails.
JNIEnv* JniSharePlugin::Env() {
    if (!vm)
        return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    return nullptr;
}

// Checks the share and utility classes only, not their methods nor the image picker class. Quiet
// starts after construction, so a missing virtual machine is still logged.
bool JniSharePlugin::Exists() {
    Call call(*this, "Exists");
    call.SetQuiet(); // NativePlugin logs the missing plugin
    call.Class(ShareClass);
    call.Class(UtilsClass);
    return call.Ok();
}

bool JniSharePlugin::ShareWithMessage(const char* operation, const char* method,
                                      const std::string& imagePath) {
    Call call(*this, operation);
    jclass c = call.Class(ShareClass);
    jmethodID m = call.StaticMethod(c, method, "(Ljava/lang/String;Ljava/lang/String;)Z");
    jstring message = call.String(""), path = call.String(imagePath);
    // If an earlier step failed, c, m and the strings may be null here; CallBoolean returns before
    // using them.
    return call.CallBoolean(c, m, {Arg(message), Arg(path)});
}

bool JniSharePlugin::TryShareToTwitter(const std::string& imagePath) {
    return ShareWithMessage("TryShareToTwitter", "shareToTwitter", imagePath);
}

bool JniSharePlugin::TryShareToInstagram(const std::string& imagePath) {
    return ShareWithMessage("TryShareToInstagram", "shareToInstagram", imagePath);
}

// The Java method returns void, so true means only that it ran without throwing, not that the
// picture was shared.
bool JniSharePlugin::ShareToOther(const std::string& imagePath) {
    Call call(*this, "ShareToOther");
    jclass c = call.Class(ShareClass);
    jmethodID m = call.StaticMethod(c, "shareToOther", "(Ljava/lang/String;)V");
    jstring path = call.String(imagePath);
    return call.CallVoid(c, m, {Arg(path)});
}

bool JniSharePlugin::HasPermission(const std::string& permission) {
    Call call(*this, "HasPermission");
    jclass c = call.Class(UtilsClass);
    jmethodID m = call.StaticMethod(c, "hasPermission", "(Ljava/lang/String;)Z");
    jstring name = call.String(permission);
    return call.CallBoolean(c, m, {Arg(name)});
}

bool JniSharePlugin::SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                                       const std::string& imageDescription) {
    Call call(*this, "SaveImageToPhotos");
    jclass c = call.Class(UtilsClass);
    jmethodID m = call.StaticMethod(c, "saveImageToGallery",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jstring path = call.String(imagePath), name = call.String(imageName),
            text = call.String(imageDescription);
    // Also void in Java: true says no exception came back, and a failure the plugin swallows would
    // not show here.
    return call.CallVoid(c, m, {Arg(path), Arg(name), Arg(text)});
}

// The object and method names go to Java as plain strings; nothing here checks that they name
// anything. True reports that the call returned without an exception, not that an image was
// picked.
bool JniSharePlugin::ShowImagePicker(const std::string& callbackObjectName,
                                     const std::string& callbackMethodName,
                                     const std::string& deviceImagePath) {
    Call call(*this, "ShowImagePicker");
    jclass c = call.Class(ImagePickerClass);
    jmethodID m =
        call.StaticMethod(c, "showImagePicker", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jstring object = call.String(callbackObjectName), method = call.String(callbackMethodName),
            path = call.String(deviceImagePath);
    return call.CallVoid(c, m, {Arg(object), Arg(method), Arg(path)});
}

} // namespace Cobaltine::Tintwork
