// tintwork-icons SIZE OUT_DIR ICON.svg...: renders every icon at SIZE x SIZE pixels with smooth
// edges into OUT_DIR/<name>.png (straight, not premultiplied, alpha). Exit 0 when every icon was
// written, 1 otherwise (each failure named on stderr).
#include "engine/Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Reports its own failure on stderr and returns false. The PNG is written last, so a picture that
// fails to load or draw leaves any earlier file at pngPath as it was.
bool Render(const std::string& svgPath, int size, const std::string& pngPath) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svgPath.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "tintwork-icons: %s: %s\n", svgPath.c_str(),
                     error ? error->message : "unreadable");
        if (error)
            g_error_free(error);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // The whole document is scaled to this viewport, whatever size the SVG itself declares.
    const RsvgRectangle viewport{0, 0, double(size), double(size)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Both are released before the result is tested, so the failure and success paths share this
    // clean-up; only the surface is still needed.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::fprintf(stderr, "tintwork-icons: %s: %s\n", svgPath.c_str(),
                     error ? error->message : "render error");
        if (error)
            g_error_free(error);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    Engine::Image image(size, size);
    const unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by the stride, which may be larger than size * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(stride));
        for (int x = 0; x < size; ++x) {
            const uint32_t v = row[x], a = v >> 24; // premultiplied, native-endian
            Engine::Rgba8 p{0, 0, 0, uint8_t(a)};
            // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives
            // (64 * 255 + 64) / 128 = 128. Alpha 0 stays all zero, which also avoids dividing by
            // zero.
            if (a > 0) {
                p.r = uint8_t(std::min<uint32_t>(255, (((v >> 16) & 0xFF) * 255 + a / 2) / a));
                p.g = uint8_t(std::min<uint32_t>(255, (((v >> 8) & 0xFF) * 255 + a / 2) / a));
                p.b = uint8_t(std::min<uint32_t>(255, ((v & 0xFF) * 255 + a / 2) / a));
            }
            image.SetPixel(x, y, p);
        }
    }
    cairo_surface_destroy(surface);
    if (!image.SavePng(pngPath)) {
        std::fprintf(stderr, "tintwork-icons: cannot write %s\n", pngPath.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: tintwork-icons SIZE OUT_DIR ICON.svg...\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    // Text that does not start with a number becomes 0 in atoi and is refused here too.
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "tintwork-icons: SIZE must be 8..1024\n");
        return 2;
    }
    const std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out);
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        const std::filesystem::path svg(argv[i]);
        // Render stands before ok, so a failed icon does not stop the later ones. Inputs that
        // share a stem share an output file, and the later one replaces the earlier.
        ok = Render(svg.string(), size, (out / (svg.stem().string() + ".png")).string()) && ok;
    }
    return ok ? 0 : 1;
}
