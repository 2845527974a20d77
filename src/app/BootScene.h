#pragma once
// The scene the game starts in: the boot loader (connectivity probe, remote ad ids), a small
// splash while it works, and the offline window with "Retry", "Play offline" and "Quit".
//
// Configured before the scene is loaded (Configure). The desktop default has no probe address and
// no remote document: the boot goes straight on to the game scene in its first frame, so a machine
// without a network reaches the home screen at once. Tests and --boot-probe/--boot-document point
// both at loopback addresses to run the online and offline paths.
#include <string>

namespace Engine {
class Scene;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine::Tintwork {

struct BootConfig {
    std::string probeAddress;
    std::string documentAddress;
    std::string sceneToLoad;
};

class BootScene {
public:
    static constexpr const char* Name = "boot";
    static void Configure(BootConfig config);
    static const BootConfig& Config();
    static void Build(Engine::Scene& scene);
    // Script steps: boot-retry, boot-offline, boot-quit (the error window's controls).
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork
