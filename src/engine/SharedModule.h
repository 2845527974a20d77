#pragma once
// Parts of the game whose libraries are large and are not needed for the first frame (the HTTP
// client, the picture compiler, the sound mixer) are shared modules of our own, built by CMake
// beside the executable and opened with dlopen the first time they are used. Loading their
// libraries at process start cost most of a cold start.
//
// A module is looked for, in order, in the executable's folder, in <executable folder>/../lib/tintwork
// (an install under a prefix) and in the build folder that built it (so tests, which run from
// folders of their own, find it). Never through the environment (no LD_LIBRARY_PATH, no
// dlopen search by bare name).
//
// A module opens once and stays open for the rest of the run (it is never closed: code and static
// data of the module may be in use by any thread until exit). A module that cannot be opened, or
// that lacks the entry asked for, gives none, and is logged once per run with the places looked in
// and the loader's reason; callers answer with their own failed result.
//
// Threads: any. Opening takes a lock; the first use is best made on a worker thread.
#include <string>
#include <vector>

namespace Engine {

class SharedModule {
public:
    // The address of `symbol` in module `fileName` (a file name such as "libtw_http_module.so"),
    // opening the module on first use; nullptr when it cannot be had, with `why` (when given) saying
    // why in a sentence.
    static void* Entry(const std::string& fileName, const char* symbol, std::string* why = nullptr);

    // Entry cast to the function type F (the module and its user share a header that names F).
    template <class F>
    static F* Function(const std::string& fileName, const char* symbol, std::string* why = nullptr) {
        return reinterpret_cast<F*>(Entry(fileName, symbol, why));
    }

    // The folders looked in, in order.
    static std::vector<std::string> SearchDirs();

    // Replaces the folders looked in (empty: back to the defaults) and forgets every failure, so a
    // test can make a module missing and then available again. The folders are looked in at every
    // call, so a module that is open but no longer in any folder counts as missing (it stays loaded).
    static void SetSearchDirs(std::vector<std::string> dirs);
};

} // namespace Engine
