/*
 * Maps names under an installation root to files and loads vessel class definitions. LoadClass
 * checks the class name and loads its configuration file through ConfigFile. It then validates
 * Module, Mass, Size, Inertia, CrossSections, MeshName and the ATTACHMENT block in that order,
 * stopping at the first bad value with a message naming the file and line. An indented
 * END_ATTACHMENT only adds a warning. Resolver wraps a copy of the installation in a callback that
 * loads classes by name.
 */
#include "installation.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

#include "config_file.h"
#include "system/dynamic_library.h"
#include "system/file_system.h"
#include "text/number_text.h"
#include "text/text_words.h"

namespace host {

// Only turns backslashes into slashes, so that SafeRelativeName and the built paths see one
// separator.
std::string NormalisePath(const std::string &path) {
    std::string p = path;
    for (char &c : p)
        if (c == '\\') c = '/';
    return p;
}

// Expects slashes already normalised, since it splits only at '/'. Empty names, rooted names, ".."
// parts and empty parts such as "a//b" are refused.
bool SafeRelativeName(const std::string &name) {
    if (name.empty() || IsRootedPath(name)) return false;
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part == ".." || part.empty()) return false;
#if defined(_WIN32)
        // "C:x" names a drive's own working folder, "x:y" a file's stream.
        if (part.find(':') != std::string::npos) return false;
#endif
    }
    return true;
}

namespace {

bool ReadNumber(const std::string &text, double &value) { return ParseDouble(text, value); }

}  // namespace

// An empty root becomes ".", so class files resolve to "./Config/Vessels/...".
Installation::Installation(std::string root) : root_(std::move(root)) {
    if (root_.empty()) root_ = ".";
}

// "Deltas\DG" becomes "<root>/Config/Vessels/Deltas/DG.cfg".
std::string Installation::ClassFile(const std::string &className) const {
    return root_ + "/Config/Vessels/" + NormalisePath(className) + ".cfg";
}

std::string Installation::ModuleFile(const std::string &moduleName) const {
    return root_ + "/Modules/" + NormalisePath(moduleName) + kLibrarySuffix;
}

std::shared_ptr<const VesselClass> Installation::LoadClass(const std::string &className, std::string *error) const {
    auto fail = [&](const std::string &m) -> std::shared_ptr<const VesselClass> {
        if (error != nullptr) *error = m;
        return nullptr;
    };
    // Checked before any path is built, so a name like "../x" never reaches a file outside
    // Config/Vessels.
    if (!SafeRelativeName(NormalisePath(className))) return fail("invalid vessel class name '" + className + "'");
    const std::string path = ClassFile(className);
    std::string why;
    std::shared_ptr<ConfigFile> cfg = ConfigFile::Load(path, &why);
    if (cfg == nullptr) return fail("unknown vessel class " + className + " (" + why + ")");

    auto cls = std::make_shared<VesselClass>();
    cls->name = className;
    cls->config = cfg;
    int line = 0;
    // line is shared by every Get below, so each message cites the line of the key that was read
    // last.
    if (auto module = cfg->Get("Module", &line)) {
        const std::string name = NormalisePath(*module);
        if (!SafeRelativeName(name)) return fail(path + ":" + std::to_string(line) + ": invalid module name '" + *module + "'");
        cls->modulePath = ModuleFile(name);
    }
    if (auto mass = cfg->Get("Mass", &line)) {
        // A mass of 0 is accepted; Size further down must be above 0.
        if (!ReadNumber(*mass, cls->generic.mass) || cls->generic.mass < 0)
            return fail(path + ":" + std::to_string(line) + ": Mass must be a number of kilograms, not '" + *mass + "'");
        cls->generic.hasMass = true;
    }
    if (auto size = cfg->Get("Size", &line)) {
        if (!ReadNumber(*size, cls->generic.size) || cls->generic.size <= 0)
            return fail(path + ":" + std::to_string(line) + ": Size must be a positive number of metres, not '" + *size + "'");
        cls->generic.hasSize = true;
    }
    // why is reused as the lambda's failure signal. A missing key returns false with why still
    // empty, which leaves the has-flag false without an error. A bad value returns false with why
    // set.
    why.clear();
    // Three numbers, each at least 0 (above 0 when `positive`).
    auto vector = [&](const char *key, bool positive, VECTOR3 &out, const char *meaning) -> bool {
        auto value = cfg->Get(key, &line);
        if (!value) return false;
        const std::vector<std::string> w = Words(*value);
        double v[3] = {0, 0, 0};
        bool ok = w.size() == 3;
        // "Inertia = 2 3 0" fails because inertia must be positive, while the same numbers pass
        // for CrossSections. Any count other than three words fails.
        for (size_t i = 0; ok && i < 3; ++i) ok = ReadNumber(w[i], v[i]) && (positive ? v[i] > 0 : v[i] >= 0);
        if (!ok) {
            why = path + ":" + std::to_string(line) + ": " + key + " must be " + meaning + ", not '" + *value + "'";
            return false;
        }
        out = _V(v[0], v[1], v[2]);
        return true;
    };
    cls->generic.hasInertia = vector("Inertia", true, cls->generic.pmi,
                                     "three positive principal moments of inertia per unit mass [m^2]");
    if (!why.empty()) return fail(why);
    cls->generic.hasCrossSections = vector("CrossSections", false, cls->generic.crossSections,
                                           "three cross-sections along x, y and z of at least 0 [m^2]");
    if (!why.empty()) return fail(why);
    if (auto mesh = cfg->Get("MeshName", &line)) {
        const std::string name = NormalisePath(*mesh);
        if (!SafeRelativeName(name)) return fail(path + ":" + std::to_string(line) + ": invalid mesh name '" + *mesh + "'");
        // Keeps the name as written; only the file check uses the normalised form.
        cls->generic.meshName = *mesh;
        // The simulator ends the session when a vessel's mesh cannot be loaded.
        std::ifstream meshFile(root_ + "/Meshes/" + name + ".msh", std::ios::binary);
        std::string first;
        std::getline(meshFile, first);
        // Drops the '\r' of a CRLF file so that its first line still equals "MSHX1".
        if (!first.empty() && first.back() == '\r') first.pop_back();
        if (!meshFile || first != "MSHX1")
            return fail(path + ":" + std::to_string(line) + ": the mesh Meshes/" + name + ".msh " +
                        (meshFile ? "is no mesh (its first line is not MSHX1)" : "cannot be opened") +
                        ", and the simulator ends the session when a vessel's mesh cannot be loaded");
    }
    // The simulator ends an attachment block only at an END_ATTACHMENT at the
    // very start of a line; after an indented one it reads on.
    for (const ScenarioLine &l : cfg->Lines())
        if (EqualsNoCase(l.text, "END_ATTACHMENT") && cfg->Indented(l.number))
            cls->warnings.push_back(path + ":" + std::to_string(l.number) +
                                    ": END_ATTACHMENT is indented: the simulator recognises it only at the start of a "
                                    "line and would read the lines after it as attachments");
    int blockBegin = 0, blockEnd = 0;
    auto block = cfg->Block("ATTACHMENT", &why, &blockBegin, &blockEnd);
    if (!block) return fail(why);
    // Blank lines never reach lines_, so they cannot show up in the block. They are found instead
    // by their numbers lying between BEGIN_ATTACHMENT and END_ATTACHMENT.
    if (const int blank = cfg->BlankLineBetween(blockBegin, blockEnd))
        return fail(path + ":" + std::to_string(blank) +
                    ": a blank line inside BEGIN_ATTACHMENT: the simulator makes an attachment point of it");
    for (const ScenarioLine &l : *block) {
        std::istringstream in(l.text);
        std::vector<std::string> w;
        std::string word;
        while (in >> word) w.push_back(word);
        GenericAttachment a;
        double v[9];
        // Needs a type letter in either case, nine numbers and an optional id. "P 0 0 1 0 0 1 0 1
        // 0 dock" gives a parent point at (0, 0, 1) with the id "dock".
        bool ok = (w.size() == 10 || w.size() == 11) && (w[0] == "P" || w[0] == "C" || w[0] == "p" || w[0] == "c");
        for (int i = 0; ok && i < 9; ++i) ok = ReadNumber(w[1 + i], v[i]);
        if (!ok)
            return fail(path + ":" + std::to_string(l.number) +
                        ": attachment lines read 'P|C px py pz dx dy dz rx ry rz [id]', not '" + Excerpt(l.text) + "'");
        a.toParent = (w[0] == "P" || w[0] == "p");
        a.pos = _V(v[0], v[1], v[2]);
        a.dir = _V(v[3], v[4], v[5]);
        a.rot = _V(v[6], v[7], v[8]);
        if (w.size() == 11) a.id = w[10];
        cls->generic.attachments.push_back(a);
    }
    return cls;
}

// The lambda holds its own copy, so the resolver keeps working after this Installation is gone.
Simulation::ClassResolver Installation::Resolver() const {
    Installation copy = *this;
    return [copy](const std::string &name, std::string *error) { return copy.LoadClass(name, error); };
}

std::string Installation::ProgramRoot() { return ProgramFolder(); }

}  // namespace host
