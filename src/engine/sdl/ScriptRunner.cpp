#include "engine/sdl/ScriptRunner.h"

#include "common/Log.h"
#include "common/Worker.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Engine {

namespace {
using StepResult = ScriptRunner::StepResult;

bool ParseNumber(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

StepResult Go(bool stillRunning) {
    return stillRunning ? StepResult::Continue : StepResult::Stopped;
}

void Fail(int line, const std::string& message) {
    Cobaltine::LogError("[ScriptRunner] line " + std::to_string(line) + ": " + message);
}
} // namespace

float ScriptRunner::Args::Number(size_t i) const {
    float v = 0;
    ParseNumber(words.at(i), v);
    return v;
}

int ScriptRunner::Args::Integer(size_t i) const {
    return int(Number(i));
}

std::optional<KeyCode> ScriptRunner::KeyByName(std::string_view name) {
    static const std::map<std::string_view, KeyCode> names = {
        {"escape", KeyCode::Escape},       {"back", KeyCode::Escape},   {"return", KeyCode::Return},
        {"enter", KeyCode::Return},        {"space", KeyCode::Space},   {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete}, {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},    {"up", KeyCode::UpArrow},    {"down", KeyCode::DownArrow},
    };
    if (auto it = names.find(name); it != names.end())
        return it->second;
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        return KeyCode(int32_t(c));
    }
    return std::nullopt;
}

ScriptRunner::ScriptRunner() {
    AddStep("tap", "nn", "tap X Y",
            [](Context& c, const Args& a) { return Go(c.input.Tap(a.Number(0), a.Number(1))); });
    AddStep("press", "nn", "press X Y",
            [](Context& c, const Args& a) { return Go(c.input.Press(a.Number(0), a.Number(1))); });
    AddStep("release", "nn", "release X Y",
            [](Context& c, const Args& a) { return Go(c.input.Release(a.Number(0), a.Number(1))); });
    AddStep("drag", "nnnnd", "drag X1 Y1 X2 Y2 SECONDS", [](Context& c, const Args& a) {
        return Go(c.input.Drag(a.Number(0), a.Number(1), a.Number(2), a.Number(3), a.Number(4)));
    });
    AddStep("pinch", "nnnnd", "pinch CX CY FROM TO SECONDS", [](Context& c, const Args& a) {
        return Go(c.input.Pinch(a.Number(0), a.Number(1), a.Number(2), a.Number(3), a.Number(4)));
    });
    AddStep("wheel", "nnn", "wheel X Y STEPS", [](Context& c, const Args& a) {
        return Go(c.input.Wheel(a.Number(0), a.Number(1), a.Number(2)));
    });
    AddStep("key", "w", "key NAME", [](Context& c, const Args& a) {
        return Go(c.input.Key(*KeyByName(a.Word(0)))); // checked when loading
    });
    AddStep("hold-key", "wd", "hold-key NAME SECONDS", [](Context& c, const Args& a) {
        return Go(c.input.HoldKey(*KeyByName(a.Word(0)), a.Number(1))); // checked when loading
    });
    AddStep("wait", "d", "wait SECONDS",
            [](Context& c, const Args& a) { return Go(c.input.Seconds(a.Number(0))); });
    AddStep("frames", "i", "frames N",
            [](Context& c, const Args& a) { return Go(c.input.Frames(a.Integer(0))); });
    // Real time passes and no frame runs (the game's clock stands still): a run kept alive for a
    // while, as a player who pauses between taps keeps it, whatever the speed of the machine.
    AddStep("pause", "d", "pause SECONDS", [](Context&, const Args& a) {
        std::this_thread::sleep_for(std::chrono::duration<double>(a.Number(0)));
        return StepResult::Continue;
    });
    // Background work (level parsing, HTTP) runs on real threads while script frames run as fast as
    // the machine allows, so a script that must see a worker's result lets them finish first: frames
    // run until no worker has been running for a few frames in a row, for at most SECONDS of real
    // time (the step fails if they have not finished by then).
    AddStep("settle", "d", "settle SECONDS", [](Context& c, const Args& a) {
        const float limit = a.Number(0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        constexpr int QuietFramesNeeded = 3;
        int quiet = 0;
        bool running = true;
        while (running && quiet < QuietFramesNeeded) {
            if (Cobaltine::Worker::RunningCount() > 0) {
                quiet = 0;
                if (std::chrono::steady_clock::now() > deadline) {
                    std::ostringstream text;
                    text << "[ScriptRunner] Background work still running after " << limit << " s";
                    Cobaltine::LogError(text.str());
                    return StepResult::Failed;
                }
                Cobaltine::Worker::WaitForAllStopped(0.02);
            } else {
                ++quiet;
            }
            running = c.input.Frames(1);
        }
        return Go(running);
    });
    AddStep("screenshot", "w", "screenshot PATH", [](Context& c, const Args& a) {
        // A fresh frame read back before it is presented, which is valid in a window too.
        Image frame;
        const bool running = c.app.RunFrame(c.clock, &frame);
        if (!frame.SavePng(a.Word(0))) {
            Cobaltine::LogError("[ScriptRunner] Cannot write the screenshot " + a.Word(0));
            return StepResult::Failed;
        }
        Cobaltine::LogInfo("[ScriptRunner] Screenshot " + a.Word(0));
        return Go(running);
    });
    AddStep("resize", "ii", "resize W H", [](Context& c, const Args& a) {
        const int w = a.Integer(0), h = a.Integer(1);
        const int oldW = c.app.Width(), oldH = c.app.Height();
        if (!c.app.Resize(w, h))
            return StepResult::Failed;
        // A window's new size arrives from the window system a little later: run frames until it
        // has (a window manager may also refuse or adjust the size, so not forever).
        constexpr int MaxFramesForWindowSystem = 60;
        bool running = c.input.Frames(1);
        for (int i = 0; running && !c.app.Headless() && i < MaxFramesForWindowSystem &&
                        c.app.Width() == oldW && c.app.Height() == oldH && (w != oldW || h != oldH);
             ++i)
            running = c.input.Frames(1);
        Cobaltine::LogInfo("[ScriptRunner] Resized to " + std::to_string(c.app.Width()) + " x " +
                           std::to_string(c.app.Height()));
        return Go(running);
    });
    // A file dropped on the window, through the window system's event path (the path as given,
    // relative to the working directory when not absolute).
    AddStep("drop", "w", "drop FILE", [](Context& c, const Args& a) {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(a.Word(0), ec);
        c.app.PushFileDrop(ec ? a.Word(0) : path.string());
        return Go(c.input.Frames(1));
    });
    // A word on standard output, flushed at once: a program that runs the game (a start benchmark)
    // learns that every step before it is done, e.g. that a frame was presented.
    AddStep("print", "w", "print WORD", [](Context&, const Args& a) {
        std::fputs((a.Word(0) + "\n").c_str(), stdout);
        std::fflush(stdout);
        return StepResult::Continue;
    });
    AddStep("quit", "", "quit", [](Context&, const Args&) { return StepResult::Quit; });
}

void ScriptRunner::AddStep(std::string name, std::string kinds, std::string usage, Step step) {
    steps[std::move(name)] = StepInfo{std::move(kinds), std::move(usage), std::move(step)};
}

bool ScriptRunner::HasStep(std::string_view name) const {
    return steps.find(name) != steps.end();
}

bool ScriptRunner::Load(std::string_view text) {
    lines.clear();
    std::vector<Line> parsed;
    std::istringstream in{std::string(text)};
    std::string raw;
    bool ok = true;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (auto hash = raw.find('#'); hash != std::string::npos)
            raw.resize(hash);
        std::istringstream words(raw);
        Line line{number, {}, {}};
        if (!(words >> line.name))
            continue; // blank or comment
        for (std::string w; words >> w;)
            line.args.words.push_back(w);
        auto it = steps.find(line.name);
        if (it == steps.end()) {
            Fail(number, "unknown step \"" + line.name + "\"");
            ok = false;
            continue;
        }
        const StepInfo& info = it->second;
        if (line.args.words.size() != info.kinds.size()) {
            Fail(number, "expected \"" + info.usage + "\"");
            ok = false;
            continue;
        }
        for (size_t i = 0; i < info.kinds.size(); ++i) {
            const std::string& w = line.args.words[i];
            float v = 0;
            const char kind = info.kinds[i];
            if ((kind == 'n' || kind == 'i' || kind == 'd') && !ParseNumber(w, v)) {
                Fail(number, "\"" + w + "\" is not a number in \"" + info.usage + "\"");
                ok = false;
            } else if (kind == 'i' && (v < 0 || v != float(int(v)))) {
                Fail(number, "\"" + w + "\" is not a whole number >= 0 in \"" + info.usage + "\"");
                ok = false;
            } else if (kind == 'd' && v < 0) {
                Fail(number, "a duration cannot be negative in \"" + info.usage + "\"");
                ok = false;
            }
        }
        if ((line.name == "key" || line.name == "hold-key") && !line.args.words.empty() &&
            !KeyByName(line.args.words[0])) {
            Fail(number, "unknown key \"" + line.args.words[0] + "\"");
            ok = false;
        }
        parsed.push_back(std::move(line));
    }
    if (ok)
        lines = std::move(parsed);
    return ok;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Cobaltine::LogError("[ScriptRunner] Cannot read the script " + path);
        lines.clear();
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    return Load(text.str());
}

ScriptRunner::Outcome ScriptRunner::Run(App& app, Clock& clock) {
    InputDriver input(app, clock);
    Context context{app, input, clock};
    for (const Line& line : lines) {
        const StepResult r = steps.at(line.name).run(context, line.args);
        switch (r) {
        case StepResult::Continue:
            break;
        case StepResult::Quit:
            app.RequestQuit();
            return Outcome::Quit;
        case StepResult::Stopped:
            return Outcome::Stopped;
        case StepResult::Failed:
            Fail(line.number, "step \"" + line.name + "\" failed");
            return Outcome::Failed;
        }
    }
    return Outcome::Finished;
}

} // namespace Engine
