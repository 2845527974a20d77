// The lint for authors on small drawings, each showing one fault at a known place: a gap in an
// outline, an area too small to tap, a sliver, near-duplicate colours and a near-white.
#include "authoring/PictureLint.h"
#include "common/CommandRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using Authoring::LintFinding;
using Authoring::PictureLint;

namespace {

// A 256-unit view box drawn at 1024 pixels: every position the lint reports is in view-box units.
// A light background and a blue box split by an outline down its middle at x = 128.
std::string Drawing(const std::string& extra, bool gapInTheMiddleLine) {
    const std::string line = gapInTheMiddleLine
                                 ? "<path d='M128 50 V97 M128 98.5 V150' fill='none'/>" // a gap at y 97..98.5
                                 : "<path d='M128 50 V150' fill='none'/>";
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 256' width='1024' height='1024'>"
           "<g stroke='#2b2438' stroke-width='2'>"
           "<rect x='1' y='1' width='254' height='254' fill='#fde6c8'/>"
           "<rect x='50' y='50' width='156' height='100' fill='#3c6ec8'/>" +
           line + extra + "</g></svg>";
}

std::vector<LintFinding> Lint(const std::string& svg) {
    Authoring::CompileOptions options;
    options.size = 1024;
    Authoring::DrawingFrame frame;
    std::string error;
    const auto report =
        PictureLint::Run(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), options, frame, error);
    EXPECT_TRUE(report) << error;
    return report ? report->findings : std::vector<LintFinding>{};
}

} // namespace

TEST(PictureLint, EachFaultIsFoundAtItsPlaceInTheDrawing) {
    struct Case {
        const char* name;
        std::string extra;
        bool gap;
        LintFinding::Kind kind;
        double x, y;   // view-box units
        double within; // how near the reported place must be
    } cases[] = {
        {"outline gap", "", true, LintFinding::Kind::OutlineGap, 128, 97.75, 3},
        {"area too small to tap", "<ellipse cx='200' cy='200' rx='5' ry='1.6' fill='#f5606a'/>", false,
         LintFinding::Kind::BelowTappable, 200, 200, 3},
        {"sliver", "<rect x='20' y='180' width='100' height='4.5' fill='#8fd67f'/>", false,
         LintFinding::Kind::Sliver, 70, 182, 52},
        {"near-duplicate colours", "<circle cx='200' cy='210' r='25' fill='#4068c4'/>", false,
         LintFinding::Kind::SimilarColors, 0, 0, 1e9},
        {"near white", "<circle cx='60' cy='210' r='25' fill='#fdfdfb'/>", false,
         LintFinding::Kind::NearWhite, 60, 210, 12},
    };
    for (const Case& c : cases) {
        const auto findings = Lint(Drawing(c.extra, c.gap));
        ASSERT_EQ(findings.size(), 1u) << c.name << ": " << (findings.empty() ? "none" : findings[0].message);
        const LintFinding& f = findings[0];
        EXPECT_EQ(f.kind, c.kind) << c.name << ": " << f.message;
        EXPECT_LE(std::hypot(f.drawingX - c.x, f.drawingY - c.y), c.within)
            << c.name << " at " << f.drawingX << "," << f.drawingY << ": " << f.message;
        // Level pixels are four times the view-box units here.
        EXPECT_NEAR(f.x + 0.5, 4 * f.drawingX, 1e-6) << c.name;
        EXPECT_FALSE(f.message.empty());
    }
}

TEST(PictureLint, AClosedDrawingHasNothingToReport) {
    EXPECT_TRUE(Lint(Drawing("", false)).empty());
}

TEST(PictureLint, TheToolPrintsEachFindingWithItsPlaceAndExitsOneWhenThereAreAny) {
    const std::string dir = ::testing::TempDir();
    const auto run = [&](const std::string& name, const std::string& svg, std::string& out) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(svg.data(), 1, svg.size(), f);
        std::fclose(f);
        const TestSupport::CommandRun lint =
            TestSupport::RunCommand(std::string(TW_LEVEL_TOOL) + " lint " + path + " 2>&1");
        out = lint.out;
        return std::pair{lint.status, path};
    };
    std::string out;
    auto [status, path] = run("gap.svg", Drawing("", true), out);
    EXPECT_EQ(status, 1) << out;
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + path.size(), ":%lf,%lf:", &x, &y), 2) << out;
    EXPECT_NEAR(x, 128, 2) << out;
    EXPECT_NEAR(y, 97.75, 2) << out;
    EXPECT_NE(out.find(": outline gap: "), std::string::npos) << out;
    EXPECT_NE(out.find(path + ": 1 finding at 1024 x 1024 pixels, outlined\n"), std::string::npos) << out;
    std::tie(status, path) = run("closed.svg", Drawing("", false), out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, path + ": 0 findings at 1024 x 1024 pixels, outlined\n");
    std::tie(status, path) = run("nothing.svg", "not a picture", out);
    EXPECT_EQ(status, 2) << out;
    for (const char* name : {"gap.svg", "closed.svg", "nothing.svg"})
        std::remove((dir + "/" + name).c_str());
}
