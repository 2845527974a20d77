// Child process of the durability test: reads the save through the save manager, reports the
// counter it found ("R <n>"), then saves forever through the pause notification, announcing each
// save before ("B <n>") and after ("D <n>") it. The test kills it with SIGKILL at random moments.
//
// Usage: save_durability_child DATA_DIR PAYLOAD_BYTES
#include "DurabilityState.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "save/SaveManager.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Say(const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = ::write(1, text.data(), text.size());
    (void)ignored;
}

class CounterSaveable : public Engine::Component, public Cobaltine::ISaveable {
public:
    explicit CounterSaveable(size_t size) : size(size) {}
    std::string SaveId() const override { return TestSupport::DurabilitySaveId; }
    nlohmann::ordered_json Save() const override { return TestSupport::DurabilitySection(counter, size); }

    int64_t counter = 0;
    bool damaged = false;

protected:
    void OnCreate() override {
        auto* manager = Cobaltine::SaveManager::Instance();
        manager->Register(*this);
        if (auto section = manager->LoadSave(*this)) {
            auto found = TestSupport::DurabilityCounter(*section, size);
            damaged = !found;
            counter = found.value_or(0);
        }
    }

private:
    size_t size;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    Engine::Storage::SetDataDir(argv[1]);
    const size_t size = std::strtoul(argv[2], nullptr, 10);
    Engine::Scene scene;
    scene.CreateObject("save").AddComponent<Cobaltine::SaveManager>();
    auto& saveable = scene.CreateObject("state").AddComponent<CounterSaveable>(size);
    if (saveable.damaged) {
        Say("X");
        return 3;
    }
    Say("R " + std::to_string(saveable.counter));
    for (;;) {
        ++saveable.counter;
        Say("B " + std::to_string(saveable.counter));
        scene.SetPaused(true);
        scene.SetPaused(false);
        Say("D " + std::to_string(saveable.counter));
    }
}
