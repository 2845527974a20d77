#pragma once
// The game binary's flags:
//   --headless           software renderer over an offscreen surface, dummy audio, fixed clock
//   --size WxH           window (or headless frame) size, default 540x960
//   --resources DIR      packaged resources (found next to the executable otherwise)
//   --data-dir DIR       persistent data folder (XDG data dir otherwise)
//   --script FILE        input steps to run (see Engine::ScriptRunner)
//   --scene NAME         scene to open by name (default: the game, after the boot scene; the UI
//                        gallery only when named)
//   --level PATH         the level preview of one level (a descriptor, a level file or a packaged id)
//   --export-png FILE    with --level: writes the capture of the level in its current state, then
//                        exits; headless, on a 2048 x 2048 frame unless --size is given
//   --export-gif FILE    with --level: writes the time-lapse of the level (the order its regions
//                        were coloured, from the save, or from --script) as an animated GIF and
//                        exits; 512 pixels on the long side, or fitted into --size
//   --export-frames DIR  the same time-lapse as numbered PNG frames in a folder
//   --import FILE        makes a level of the player's own picture (PNG, JPEG or SVG) in the data
//                        folder; with --headless prints where it went and exits, otherwise opens it
//   --photo N            with --import: a photo reduced to N colours (the game offers 12, 24, 36);
//                        without it a picture of very many colours is taken for a photo (24)
//   --art                with --import: flat art whatever its colour count
//   --remove-import ID   deletes an imported level and exits
//   --boot-probe URL     the boot scene's connectivity probe (none: no probe)
//   --boot-document URL  the remote ad configuration document (none: the game loads at once)
//   --autosave-delay S   seconds of play from a change to the autosave (default 2; 0: none)
//   --help
#include <optional>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct CommandLine {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::optional<std::string> resources;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;
    std::string scene;
    std::optional<std::string> level;
    // The boot scene's connectivity probe and remote ad document (none by default on the desktop).
    std::optional<std::string> bootProbe;
    std::optional<std::string> bootDocument;
    std::optional<std::string> exportPng;
    std::optional<std::string> exportGif;
    std::optional<std::string> exportFrames;
    std::optional<float> autosaveDelay;
    std::optional<std::string> importFile;
    int photoColors = 0; // 0: chosen by the picture
    bool art = false;
    std::optional<std::string> removeImport;
    bool sizeGiven = false;
    bool help = false;

    // None, with the reason in error, for an unknown flag, a missing value or a bad size.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    // Any export that runs without a window (--export-png, --export-gif, --export-frames).
    bool Exporting() const { return exportPng || exportGif || exportFrames; }
};

} // namespace Cobaltine::Tintwork
