// Under LeakSanitizer (the sanitizer build), the font configuration that librsvg loads to render
// SVG text stays allocated until the process ends by design; it is not a leak of this program.
// Without the sanitizer nothing calls this function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\n";
}
