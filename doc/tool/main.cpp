// vokra-reference [--check] <doc dir>: rewrites the generated parts of the
// reference pages from the code, or (--check) only says which pages differ.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vokra/reference/reference.hpp"

// Returns 0 when every page agrees or was rewritten. With --check, all differing pages are named
// before it returns 1, whereas an error stops at its page, and pages before it may already be
// rewritten.
int main(int argc, char** argv) {
    CLI::App app{"Writes the parts of the reference pages under doc/ that the code holds"};
    app.set_version_flag("-V,--version", std::string("vokra-reference ") + VOKRA_VERSION);
    bool check = false;
    std::string dir;
    app.add_flag("--check", check, "change nothing; fail when a page differs from what the code gives");
    app.add_option("dir", dir, "the folder of the pages (doc/ of the source tree)")->required()->type_name("DIR");
    // Returns from main on bad arguments, and also after --help or --version.
    CLI11_PARSE(app, argc, argv);

    // Made once, before a page is opened, so a failure here leaves every page untouched.
    auto parts = vokra::reference::generated_parts();
    if (!parts) {
        std::fprintf(stderr, "vokra-reference: %s\n", parts.error().display().c_str());
        return 1;
    }
    int status = 0;
    for (const std::string_view name : vokra::reference::kPages) {
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vokra-reference: cannot read %s\n", path.c_str());
            return 1;
        }
        std::stringstream page;
        page << in.rdbuf();
        auto fresh = vokra::reference::regenerate(page.str(), *parts);
        if (!fresh) {
            std::fprintf(stderr, "vokra-reference: %s: %s\n", path.c_str(), fresh.error().display().c_str());
            return 1;
        }
        // A page that already agrees is neither written nor printed.
        if (*fresh == page.str()) continue;
        if (check) {
            std::fprintf(stderr, "vokra-reference: %s differs from what the code gives\n", path.c_str());
            status = 1;
            continue;
        }
        // Opening with trunc empties the page, so this comes only after regenerate has succeeded.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *fresh;
        // Flushing brings out a failed write while it can still be reported; a failed open shows
        // here too.
        if (!out.flush()) {
            std::fprintf(stderr, "vokra-reference: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return status;
}
