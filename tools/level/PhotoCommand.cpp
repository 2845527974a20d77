// tintwork-level photo INPUT --out FILE.png [--colors N] [--size N]: the photo-mode preview, the
// flat picture (palette colours and the lines between them) that compile --photo N cuts into
// regions, written as a PNG.
#include "CompilerArguments.h"
#include "Subcommand.h"

#include "authoring/PhotoQuantizer.h"
#include "authoring/PictureDecoder.h"
#include "common/Log.h"

#include <ostream>

namespace LevelTool {
namespace {

// The limit is 64 MiB, handed to ReadInputFile.
constexpr size_t MaxInputBytes = 64u << 20;

// Decodes the input at the requested size, quantizes it and saves the result. A failure at any
// step returns ExitUnusable, including a PNG that cannot be written.
int RunPhoto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    auto parsed = ParsePictureArguments(args, {"out", "colors", "size"}, {}, error);
    // The first test guards the second, since parsed may be empty. The message makes the same
    // distinction: error is filled only when parsing itself failed.
    if (!parsed || !parsed->Has("out")) {
        err << "tintwork-level photo: " << (parsed ? "--out is required" : error) << "\n"
            << "usage: tintwork-level photo INPUT --out FILE.png [--colors N] [--size N]\n";
        return ExitUnusable;
    }
    Authoring::PhotoSettings settings;
    int size = 1024;
    // The colour range comes from PhotoQuantizer, so the command line accepts what the quantizer
    // declares as its limits.
    if (!parsed->Int("colors", Authoring::PhotoQuantizer::MinColors, Authoring::PhotoQuantizer::MaxColors,
                     settings.colors, error) ||
        !parsed->Int("size", 16, 8192, size, error)) {
        err << "tintwork-level photo: " << error << "\n";
        return ExitUnusable;
    }
    std::vector<uint8_t> bytes;
    if (!ReadInputFile(parsed->input, MaxInputBytes, bytes, error)) {
        err << "tintwork-level: " << parsed->input << ": " << error << "\n";
        return ExitUnusable;
    }
    // Declared outside the block so that the picture outlives the log capture.
    std::optional<Engine::Image> image;
    {
        // The capture covers the decoding alone and ends with this block, before the error is
        // printed and before Quantize runs.
        Cobaltine::LogCapture quiet;
        image = Authoring::PictureDecoder::Decode(bytes.data(), bytes.size(), size, error);
    }
    if (!image) {
        err << "tintwork-level: " << parsed->input << ": " << error << "\n";
        return ExitUnusable;
    }
    const auto result = Authoring::PhotoQuantizer::Quantize(*image, settings);
    if (!result.image.SavePng(parsed->values.at("out"))) {
        err << "tintwork-level: cannot write " << parsed->values.at("out") << "\n";
        return ExitUnusable;
    }
    // The size and colour count are those of the quantized result, not of the input or the
    // requested options.
    out << parsed->values.at("out") << ": " << result.image.Width() << " x " << result.image.Height() << ", "
        << result.palette.size() << " colours\n";
    return ExitOk;
}

const Registrar registrar{{"photo", "INPUT --out FILE.png [--colors N] [--size N]",
                           "write the photo-mode picture (N flat colours with lines between them) "
                           "that compile --photo N makes into a level",
                           RunPhoto}};

} // namespace
} // namespace LevelTool
