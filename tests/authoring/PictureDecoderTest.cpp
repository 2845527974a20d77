// Decoding the compiler's input: PNG and SVG recognised by content, SVG rendered without
// anti-aliasing at the requested size, outside references refused before parsing.
#include "authoring/PictureDecoder.h"
#include "authoring/SvgReferenceCheck.h"

#include <gtest/gtest.h>

using Authoring::PictureDecoder;
using Authoring::SvgReferenceCheck;

namespace {
// Copies the characters without a terminating null, so the size counts only the text itself: ""
// gives an empty vector and a BOM counts as three bytes.
std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}
} // namespace

// Runs FindOutsideReference on the SVG text alone, with no rendering. An empty optional means the
// text is accepted; a value means it is refused and holds the reference that was found.
TEST(SvgReferenceCheck, LocalReferencesPassAndOutsideOnesAreNamed) {
    struct Case {
        const char* svg;
        bool refused;
    };
    // The accepted rows vary quoting, the xlink prefix and the spaces inside url( ), since a
    // target starting with # stays in the document whichever way it is written. The word "hrefs"
    // in plain text must not count as an attribute. Two refusals are easy to miss: a data: URI,
    // although its content is inline, and xi:include, although its href is the local '#x'.
    const Case cases[] = {
        {"<svg><use href='#a'/><rect fill='url(#g)' style=\"fill: url( '#h' )\"/></svg>", false},
        {"<svg><use xlink:href=\"#shape\"/></svg>", false},
        {"<svg><text>the hrefs of this text</text></svg>", false},
        {"<svg><image href='cat.png'/></svg>", true},
        {"<svg><image xlink:href=\"file:///etc/passwd\"/></svg>", true},
        {"<svg><use href = \"other.svg#a\"/></svg>", true},
        {"<svg><image href='data:image/png;base64,AAAA'/></svg>", true},
        {"<svg><rect style='fill:url(http://example.com/x.svg#p)'/></svg>", true},
        {"<svg><rect fill='URL(other.svg#p)'/></svg>", true},
        {"<svg><style>@import 'x.css';</style></svg>", true},
        {"<?xml-stylesheet href='x.css'?><svg/>", true},
        {"<!DOCTYPE svg SYSTEM \"http://example.com/svg.dtd\"><svg/>", true},
        // The W3C's own SVG document types, as editors write them, are never fetched: accepted.
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>",
         false},
        {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 20010904//EN'\n  "
         "'http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd'><svg/>",
         false},
        {"<!DOCTYPE svg SYSTEM \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" ><svg/>", false},
        {"<!DOCTYPE svg><svg/>", false},
        {"<svg><text>fish &amp; chips &#38; &#x26; &lt;3</text></svg>", false},
        // Another DTD under the W3C's public identifier, internal subsets, entities without one.
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"file:///etc/svg11.dtd\"><svg/>", true},
        {"<!DOCTYPE svg PUBLIC \"-//Acme//DTD Art//EN\" \"http://www.w3.org/x.dtd\"><svg/>", true},
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [<!ENTITY ns \"x\">]><svg/>",
         true},
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" []><svg/>",
         true},
        {"<!DOCTYPE svg [ ]><svg/>", true},
        {"<svg><text>&ns_svg;</text></svg>", true},
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"><svg/>", true},
        {"<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><svg>&e;</svg>", true},
        {"<svg xmlns:xi='http://www.w3.org/2001/XInclude'><xi:include href='#x' parse='text'/></svg>", true},
    };
    for (const Case& c : cases) {
        const auto found = SvgReferenceCheck::FindOutsideReference(c.svg);
        // On a mismatch the message shows the input and the reference found, so a row that fails
        // can be told from its neighbours.
        EXPECT_EQ(found.has_value(), c.refused) << c.svg << " -> " << found.value_or("none");
    }
    // The returned text is the attribute name and its value in double quotes, even though the
    // source uses single quotes. Here value() throws if nothing was found, which fails the test.
    EXPECT_EQ(SvgReferenceCheck::FindOutsideReference("<svg><image href='cat.png'/></svg>").value(),
              "href \"cat.png\"");
}

// Takes an accepted document type through the whole of Decode, so the reference check and the
// renderer must both cope with the XML declaration and the DOCTYPE.
TEST(PictureDecoder, SvgWithTheStandardDocumentTypeRenders) {
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
        "<rect width=\"20\" height=\"10\" fill=\"#3366cc\"/></svg>";
    const auto bytes = Bytes(svg);
    std::string error;
    // The longest side goes from 20 to 40, a scale of 2, so the picture becomes 40 x 20 and the
    // rectangle covers all of it.
    const auto image = PictureDecoder::Decode(bytes.data(), bytes.size(), 40, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->GetPixel(5, 5).b, 0xcc);
}

TEST(PictureDecoder, FormatIsRecognisedByContent) {
    const auto png = Engine::Image(2, 2, {1, 2, 3, 255}).EncodePng();
    EXPECT_EQ(PictureDecoder::Detect(png.data(), png.size()), PictureDecoder::Format::Png);
    // The root element need not come first: a byte order mark, spaces, an XML declaration or a
    // comment may precede it.
    for (const char* svg :
         {"<svg/>", "\xEF\xBB\xBF  <?xml version='1.0'?>\n<svg/>", "<!-- art -->\n<svg/>"}) {
        const auto b = Bytes(svg);
        EXPECT_EQ(PictureDecoder::Detect(b.data(), b.size()), PictureDecoder::Format::Svg) << svg;
    }
    // Covers empty input, another image format, markup with a different root and the bare word
    // without its angle bracket.
    for (const char* other : {"", "GIF89a", "<html></html>", "svg"}) {
        const auto b = Bytes(other);
        EXPECT_EQ(PictureDecoder::Detect(b.data(), b.size()), PictureDecoder::Format::Unknown) << other;
    }
}

TEST(PictureDecoder, SvgRendersAtTheRequestedSizeWithExactColours) {
    // The radius and the rectangle's edges are fractional on purpose. At three times the size the
    // rectangle starts at x = 61.5, halfway through a pixel, where anti-aliasing would leave a
    // blend.
    const auto svg =
        Bytes("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
              "<rect width='40' height='20' fill='#ffffff'/>"
              "<circle cx='10' cy='10' r='7.3' fill='#d04010'/>"
              "<rect x='20.5' y='3.3' width='15' height='9.1' fill='#2080c0'/></svg>");
    std::string error;
    auto image = PictureDecoder::Decode(svg.data(), svg.size(), 120, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 120);
    EXPECT_EQ(image->Height(), 60);
    // Both samples lie well inside their shapes: the circle's centre (10, 10) lands on (30, 30),
    // and the rectangle spans x 61.5 to 106.5 and y 9.9 to 37.2 around (80, 20).
    EXPECT_EQ(image->GetPixel(30, 30), (Engine::Rgba8{0xd0, 0x40, 0x10, 255}));
    EXPECT_EQ(image->GetPixel(80, 20), (Engine::Rgba8{0x20, 0x80, 0xc0, 255}));
    // No blends along the edges: every pixel holds one of the three colours.
    for (const auto& p : image->Pixels()) {
        // Alpha is compared too, so a partly transparent edge pixel fails as well as a mixed
        // colour.
        const bool known = p == Engine::Rgba8{255, 255, 255, 255} ||
                           p == Engine::Rgba8{0xd0, 0x40, 0x10, 255} ||
                           p == Engine::Rgba8{0x20, 0x80, 0xc0, 255};
        // Stops at the first bad pixel instead of reporting up to 7200 of them.
        ASSERT_TRUE(known) << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a);
    }
}

TEST(PictureDecoder, PngIsScaledToTheLongestSideOrKept) {
    // With a single colour throughout, averaging neighbours or picking one gives the same result,
    // so the exact comparison after scaling doesn't depend on the filter.
    Engine::Image source(64, 32, {10, 200, 30, 255});
    const auto png = source.EncodePng();
    std::string error;
    // Size 0 means keep the picture's own size.
    auto kept = PictureDecoder::Decode(png.data(), png.size(), 0, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->Width(), 64);
    // 64 to 16 is a quarter, so the height goes from 32 to 8.
    auto scaled = PictureDecoder::Decode(png.data(), png.size(), 16, error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_EQ(scaled->Width(), 16);
    EXPECT_EQ(scaled->Height(), 8);
    EXPECT_EQ(scaled->GetPixel(7, 3), (Engine::Rgba8{10, 200, 30, 255}));
}

TEST(PictureDecoder, SizesOutsideTheLimitsAreRefused) {
    // The requested 64 pixels would be small enough; it is the source's own size that is refused,
    // and the message must give it.
    const auto svg = Bytes("<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>");
    std::string error;
    EXPECT_FALSE(PictureDecoder::Decode(svg.data(), svg.size(), 64, error));
    EXPECT_NE(error.find("30000 x 30000"), std::string::npos) << error;
    // Allowed as a source, but kept at its own size it would be a level above the compiler's limit.
    const auto large = Bytes("<svg xmlns='http://www.w3.org/2000/svg' width='6000' height='6000'/>");
    // Size 0 makes the source size the level size, so the second limit applies.
    EXPECT_FALSE(PictureDecoder::Decode(large.data(), large.size(), 0, error));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
    const auto small = Bytes("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    // Here the source is small and the requested size is what breaks the limit. The error string
    // is shared by the three calls, so each message is checked before the next call.
    EXPECT_FALSE(PictureDecoder::Decode(small.data(), small.size(), 100000, error));
    EXPECT_NE(error.find("level size"), std::string::npos) << error;
}
