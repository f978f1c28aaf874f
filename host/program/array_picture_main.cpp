// quorvane-array-picture: draws the satellite's solar array unfolding, both
// variants at five array states, from the modules and meshes of an
// installation tree, into a PNG file. See --help.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "files/installation.h"
#include "pictures/array_unfolding.h"
#include "pictures/picture_png.h"
#include "program_version.h"

namespace {

const char kProgram[] = "quorvane-array-picture";

// Prints the program name and the message to stderr and returns the status, so that main can
// return it directly.
int Fail(const std::string &message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

}  // namespace

// The exit status is 0 after writing, help or version, 2 for usage errors, and 1 when loading the
// installation or writing the picture fails.
int main(int argc, char **argv) {
    CLI::App app(
        "Draws the satellite's solar array unfolding: both variants' meshes posed by\n"
        "their modules' array animation at array states 0, 0.25, 0.5, 0.75 and 1, as\n"
        "they hang on the stack, into a PNG picture.",
        kProgram);
    std::string file, root;
    bool version = false;
    app.add_option("FILE", file, "the PNG file to write");
    app.add_flag("--version", version, "the program's version");
    app.add_option("--root", root, "installation tree with Config/, Modules/ and Meshes/\n(default: the tree this program lies in)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError &e) {
        return Fail(std::string(e.what()) + " (see --help)", 2);
    }
    // --version is handled before FILE is checked, so it works without a file name.
    if (version) {
        std::fputs(host::VersionText(kProgram).c_str(), stdout);
        return 0;
    }
    if (file.empty()) return Fail("FILE is required (see --help)", 2);
    // Without --root, the program uses the installation tree that it lies in.
    if (root.empty()) root = host::Installation::ProgramRoot();
    std::string error;
    host::ArrayPoser poser;
    // The poser must load the modules and meshes before the picture can pose the arrays.
    if (!poser.Load(root, &error)) return Fail(error, 1);
    if (!host::WritePng(host::ArrayUnfoldingPicture(poser), file, &error)) return Fail(error, 1);
    std::printf("%s: wrote %s\n", kProgram, file.c_str());
    return 0;
}
