#pragma once
// Runs a script of input steps against an App, for tests, screenshots and demos. One step per
// line, words separated by blanks; '#' starts a comment. Coordinates are frame pixels with a
// top-left origin (as read off a screenshot), durations are seconds of scene time, so a script runs
// the same headless on a fixed clock and in a window at human speed.
//
// Standard steps:
//   tap X Y | press X Y | release X Y | drag X1 Y1 X2 Y2 SECONDS | pinch CX CY FROM TO SECONDS
//   wheel X Y STEPS | key NAME (escape or back, return, space, tab, backspace, left, right, up,
//   down, or one character) | wait SECONDS | frames N | screenshot PATH | resize W H | quit
//   drop FILE (a file dropped on the window, see FileDrop)
// resize gives the window (or the headless frame) a new size, as a window manager would, and runs
// frames until the app has it.
// Scenes add their own steps with AddStep (e.g. "tap-picture X Y").
//
// The whole script is checked before it runs: an unknown step or a wrong argument is reported
// with its line number, "[ScriptRunner] line 3: ...", and nothing runs.
#include "engine/Clock.h"
#include "engine/ui/Input.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class App;
class InputDriver;

class ScriptRunner {
public:
    enum class Outcome {
        Finished, // every step ran
        Quit,     // a quit step ran
        Stopped,  // the app stopped on its own (window closed, Device::Quit)
        Failed    // a step failed (logged)
    };
    enum class StepResult { Continue, Quit, Stopped, Failed };

    struct Context {
        App& app;
        InputDriver& input;
        Clock& clock;
    };
    // Argument kinds, one character per argument: 'n' a number, 'd' a duration (a number >= 0),
    // 'i' a whole number >= 0, 'w' a word.
    struct Args {
        std::vector<std::string> words;
        float Number(size_t i) const;
        int Integer(size_t i) const;
        const std::string& Word(size_t i) const { return words.at(i); }
    };
    using Step = std::function<StepResult(Context& context, const Args& args)>;

    ScriptRunner();

    // Adds (or replaces) a step. kinds gives the argument count and kinds; usage is shown in errors.
    void AddStep(std::string name, std::string kinds, std::string usage, Step step);
    bool HasStep(std::string_view name) const;

    // Parses and checks a script; false (and the error logged) when any line is wrong.
    bool Load(std::string_view text);
    bool LoadFile(const std::string& path);
    size_t StepCount() const { return lines.size(); }

    Outcome Run(App& app, Clock& clock);

    // "escape" -> KeyCode::Escape, ...; none for an unknown name.
    static std::optional<KeyCode> KeyByName(std::string_view name);

private:
    struct StepInfo {
        std::string kinds, usage;
        Step run;
    };
    struct Line {
        int number;
        std::string name;
        Args args;
    };
    std::map<std::string, StepInfo, std::less<>> steps;
    std::vector<Line> lines;
};

} // namespace Engine
