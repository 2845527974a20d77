// tintwork-save: turns a save file into its JSON text and back, for support and testing.
// The file format lives in SaveFileCodec; this is only the command-line front.
#include "common/Utf.h"
#include "engine/Storage.h"
#include "save/SaveFileCodec.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// These values are also spelled out in the exit status part of Usage, so change both together.
constexpr int BadInput = 2;
constexpr int CannotWrite = 1;

const char* const Usage = R"(usage: tintwork-save decode FILE [-o OUT]
       tintwork-save encode FILE [-o OUT]

  decode   prints the JSON text held by the save file FILE, followed by a line feed.
  encode   turns the JSON text in FILE into a save file. The text must be one JSON object;
           white space at its end (such as the line feed decode adds) is dropped, the rest is
           kept as written, so encoding what decode printed gives the original file back.

  FILE may be - for standard input. The result goes to standard output, or to OUT with -o
  (written whole: a temporary file, then renamed over OUT).

exit status: 0 done, 2 bad arguments or input that is not a save file / JSON object,
             1 the output could not be written.
)";

// Hands back the exit status so that main can report and leave in one return statement.
int Refuse(const std::string& message) {
    std::cerr << "tintwork-save: " << message << "\n";
    return BadInput;
}

std::optional<std::string> ReadInput(const std::string& file) {
    if (file == "-")
        return std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    return Engine::Storage::ReadFile(file);
}

// Returns the exit status for main. With `out` unset the bytes go to standard output, where the
// flush matters: fwrite may only have filled a buffer, and a full disk or closed pipe could
// otherwise go unreported.
int WriteOutput(const std::optional<std::string>& out, const std::string& bytes) {
    if (out) {
        if (!Engine::Storage::WriteFileAtomic(*out, bytes)) {
            std::cerr << "tintwork-save: cannot write " << *out << "\n";
            return CannotWrite;
        }
        return 0;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        std::cerr << "tintwork-save: cannot write to standard output\n";
        return CannotWrite;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before any parsing, so it wins even when the other arguments are wrong.
    for (const std::string& a : args) {
        if (a == "-h" || a == "--help") {
            std::cout << Usage;
            return 0;
        }
    }
    std::optional<std::string> out;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size() || out)
                return Refuse("-o needs one output file\n" + std::string(Usage));
            // Taking the next argument here skips the option test below, so an output name may
            // begin with a dash. "-o -" therefore names a file called "-", not standard output.
            out = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return Refuse("unknown option " + args[i] + "\n" + Usage);
        } else {
            // A lone "-" also lands here, because the option test asks for more than one
            // character; ReadInput then takes it as standard input.
            positional.push_back(args[i]);
        }
    }
    // The count is tested first, so positional[0] is not touched when the list is empty.
    if (positional.size() != 2 || (positional[0] != "decode" && positional[0] != "encode"))
        return Refuse(std::string("expected decode FILE or encode FILE\n") + Usage);
    const std::string& command = positional[0];
    const std::string& file = positional[1];

    std::optional<std::string> input = ReadInput(file);
    if (!input)
        return Refuse(file + ": cannot be read");
    std::string why;
    if (command == "decode") {
        // DecodeDocument serves as the check and supplies the reason. The dereference below relies
        // on DecodeText succeeding for any input accepted here; keep the two in step.
        if (!Cobaltine::SaveFileCodec::DecodeDocument(*input, &why))
            return Refuse(file + " is not a save file: " + why);
        return WriteOutput(out, *Cobaltine::SaveFileCodec::DecodeText(*input) + "\n");
    }
    std::string text = *input;
    // For "{}\n" the last kept index is 1, so erase(2) leaves "{}". If the text is all white
    // space, npos + 1 wraps to 0 and everything is erased, leaving an empty string for the checks
    // below.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    if (!Cobaltine::Utf::IsValidUtf8(text))
        return Refuse(file + " is not UTF-8 text");
    // The parsed document is used only as a test. Encode receives the text itself, so key order
    // and inner spacing are not altered by a round through the JSON parser.
    if (!Cobaltine::SaveFileCodec::ParseDocument(text, &why))
        return Refuse(file + " cannot be encoded: " + why);
    return WriteOutput(out, Cobaltine::SaveFileCodec::Encode(text));
}
