/*
 * Builds and removes a per-test installation tree in the system's temporary folder. The
 * constructor makes the root with Config/Vessels and Modules under it. Class files are then
 * written into the tree, and module libraries from the build tree are linked or copied into
 * Modules. Every path the methods take is relative to the root. The destructor deletes the whole
 * tree, retrying for a while.
 */
#include "install_tree.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host_fixture.h"

namespace testing_support {

namespace fs = std::filesystem;

InstallTree::InstallTree() {
    root_ = NewTemporaryFolder("quorvane-tree");
    fs::create_directories(fs::path(root_) / "Config" / "Vessels");
    fs::create_directories(fs::path(root_) / "Modules");
}

InstallTree::~InstallTree() {
    // Windows may hold a folder for a moment after a program that worked in
    // it has ended (under Wine, the folder itself stays a while).
    std::error_code error;
    // The removal is tried up to 50 times, 20 ms apart, which is about one second in all. If the
    // tree still exists after that, it is left behind without an error.
    for (int attempt = 0; attempt < 50; ++attempt) {
        fs::remove_all(root_, error);
        if (!error && !fs::exists(root_, error)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void InstallTree::AddClass(const std::string &name, const std::string &text) {
    WriteFile("Config/Vessels/" + name + ".cfg", text);
}

void InstallTree::AddProjectClasses() {
    for (const char *cls : {"quorvane_odd", "quorvane_even", "quorvane_stack"}) {
        // Each class file names a module of the same name, e.g. "ClassName = quorvane_odd\nModule
        // = quorvane_odd\n", and that module's library is taken from the build tree's Modules
        // folder.
        AddClass(cls, std::string("ClassName = ") + cls + "\nModule = " + cls + "\n");
        LinkModule(BuildRoot() + "/Modules/" + LibraryName(cls));
    }
}

void InstallTree::LinkModule(const std::string &modulePath) {
    // Only the file name is kept, so the module lands directly in Modules/. Linking the same name
    // twice throws, because the target already exists.
    const fs::path target = fs::path(root_) / "Modules" / fs::path(modulePath).filename();
#if defined(_WIN32)
    // Symbolic links need privileges on Windows: a copy serves as well.
    fs::copy_file(fs::u8path(modulePath), target);
#else
    fs::create_symlink(modulePath, target);
#endif
}

void InstallTree::AddCarrierClass() {
    AddClass("Carrier",
             "ClassName = Carrier\nMass = 5000\nSize = 10\n"
             "BEGIN_ATTACHMENT\n"
             "C 0 0 5  0 0 1  0 1 0  C0\n"
             "C 2 0 0  1 0 0  0 0 1  C1\n"
             "P 0 0 -5 0 0 -1 0 1 0  BASE\n"
             "END_ATTACHMENT\n");
}

void InstallTree::WriteFile(const std::string &relative, const std::string &text) const {
    const fs::path p = fs::path(root_) / relative;
    fs::create_directories(p.parent_path());
    // Parent folders are made first, so a nested relative path works. Binary mode writes the text
    // byte for byte, with no line-end translation.
    std::ofstream(p, std::ios::binary) << text;
}

std::string InstallTree::ReadFile(const std::string &relative) const {
    std::ifstream in(fs::path(root_) / relative, std::ios::binary);
    std::ostringstream text;
    // A missing file leaves the stream unopened and reads as empty text.
    text << in.rdbuf();
    return text.str();
}

bool InstallTree::Exists(const std::string &relative) const { return fs::exists(fs::path(root_) / relative); }

std::vector<std::string> InstallTree::List(const std::string &relative) const {
    std::vector<std::string> names;
    // The directory iterator throws when the folder does not exist.
    for (const auto &entry : fs::directory_iterator(fs::path(root_) / relative))
        names.push_back(entry.path().filename().string());
    // The names are sorted because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
