#pragma once
// The game binary as a child process for the process-level tests: started headless on a data
// directory with a script, its log read line by line from a pipe, signalled, and waited for.
// Each test game gets a resource folder of its own: the packaged resources with a catalogue of one
// picture (the largest packaged level of at most 20 KB: many regions, quick frames), made once per test run.
#include <string>
#include <vector>

namespace TestSupport {

struct GameProcess {
    int pid = -1;
    int log = -1; // read end of the child's stderr and stdout
    std::string output;

    // Starts the game (a small frame, a short autosave delay, so a round is quick); false when it
    // cannot be started.
    bool Start(const std::string& resources, const std::string& dataDir, const std::string& script);
    // Reads what is there within timeoutMs; false at the end of the output.
    bool ReadFor(int timeoutMs);
    // Reads until a line containing text arrives (true) or the timeout / end of output (false).
    bool WaitFor(const std::string& text, int timeoutMs);
    // Reads until the game has reported n saves (true) or the timeout / end of output (false).
    bool WaitForSaves(size_t n, int timeoutMs);
    // Sends the signal, reads to the end and waits; the wait status.
    int SignalAndWait(int signal);
    // Sizes of every "[SaveManager] Saved <n> bytes" line in the output so far, in order.
    std::vector<long> SavedSizes() const;
};

// The resource folder with the one-picture catalogue and its level id; made on first use.
const std::string& OnePictureResources(std::string* levelId = nullptr);
// A script that opens the level through the library and colours every region slowly (a few frames
// and a tenth of a second of real time between taps, so a fast build is still colouring when a
// test stops it), from the level tool's colouring script.
std::string SlowColouringScript(const std::string& resources, const std::string& levelId);

} // namespace TestSupport
