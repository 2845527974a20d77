// tintwork-soundgen OUTDIR [NAME...]
// Synthesises the game's sounds into OUTDIR/<name>.wav (every sound, or the ones named), sets their
// levels (effects at one loudness, music below it) and prints one line per sound: its length,
// loudness and peak. The same program always writes the same bytes. Exit status 0 on success,
// 2 on bad arguments, 1 when a file cannot be written or a sound would peak above the limit.
#include "Levels.h"
#include "Sounds.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace SoundGen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tintwork-soundgen OUTDIR [NAME...]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::string> wanted(argv + 2, argv + argc);
    for (const std::string& name : wanted) {
        bool known = false;
        for (const SoundSpec& s : AllSounds())
            known = known || s.name == name;
        if (!known) {
            std::fprintf(stderr, "tintwork-soundgen: no sound named \"%s\"\n", name.c_str());
            return 2;
        }
    }
    int status = 0;
    for (const SoundSpec& spec : AllSounds()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), spec.name) == wanted.end())
            continue;
        Buffer buffer = spec.compose();
        NormaliseLoudness(buffer, spec.music ? MusicLoudness : EffectLoudness);
        const double peak = PeakDbfs(buffer);
        const std::string path = dir + "/" + spec.name + ".wav";
        std::printf("%-16s %6.2f s  loudness %6.1f LUFS  peak %6.1f dBFS\n", spec.name.c_str(),
                    double(buffer.Frames()) / SampleRate, MaxMomentaryLoudness(buffer), peak);
        if (peak > PeakLimit) {
            std::fprintf(stderr, "tintwork-soundgen: %s peaks at %.1f dBFS, above %.1f\n", spec.name.c_str(),
                         peak, PeakLimit);
            status = 1;
            continue;
        }
        if (!WriteWav(buffer, path)) {
            std::fprintf(stderr, "tintwork-soundgen: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
