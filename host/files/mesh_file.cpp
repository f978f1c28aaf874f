/*
 * Reads the simulator's MSHX1 text meshes into a MeshFile. Load reads the whole file and passes
 * its text to Parse, which pulls non-blank lines through LineReader so that every error carries
 * the file and line last read. Parse expects, in order: the MSHX1 header, 'GROUPS n', n group
 * blocks, 'MATERIALS m' with m name lines and then m colour blocks, and 'TEXTURES t' with t name
 * lines. A group block is LABEL, MATERIAL and TEXTURE lines in any order, closed by a GEOM line
 * with its vertex and triangle lines. Any deviation returns no value with a message.
 */
#include "mesh_file.h"

#include <fstream>
#include <sstream>

#include "text/number_text.h"
#include "text/text_words.h"

namespace host {

namespace {

// Reads the file's lines one by one, keeping the line number for messages.
class LineReader {
public:
    // The text is copied into its own stream; the path serves only as the prefix of messages.
    LineReader(const std::string &path, const std::string &text) : path_(path), in_(text) {}

    // Gives the next line that holds any non-white character. Every line read is counted, blank
    // ones included, so Where matches the file's own numbering.
    bool Next(std::string &line) {
        while (std::getline(in_, line)) {
            ++number_;
            // Drops the CR of a CR LF ending so that the last word carries no stray byte.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Blank means no word at all, by the same white space the words are split on.
            if (line.find_first_not_of(" \t\n\v\f\r") != std::string::npos) return true;
        }
        // At the end of the text, number_ stays at the last line, so a 'missing' message points at
        // the file's final line.
        return false;
    }
    std::string Where() const { return path_ + ":" + std::to_string(number_) + ": "; }

private:
    std::string path_;
    std::istringstream in_;
    int number_ = 0;
};

// Reads w[index] as a whole number of zero or more. It gives false when the word is absent, is not
// a number or is negative. It serves for both counts and indices.
bool Count(const std::vector<std::string> &w, size_t index, int &value) {
    return index < w.size() && ParseInt(w[index], value) && value >= 0;
}

}  // namespace

std::optional<MeshFile> MeshFile::Load(const std::string &path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = path + ": cannot open mesh file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

std::optional<MeshFile> MeshFile::Parse(const std::string &path, const std::string &text, std::string *error) {
    LineReader r(path, text);
    std::string line;
    // Every failure passes through here so that its message starts with the current file:line.
    auto fail = [&](const std::string &what) -> std::optional<MeshFile> {
        if (error != nullptr) *error = r.Where() + what;
        return std::nullopt;
    };
    if (!r.Next(line) || Words(line) != std::vector<std::string>{"MSHX1"}) return fail("a mesh file starts with MSHX1");
    int groupCount = 0;
    // The line must be exactly 'GROUPS n'. With n = 0 the group loop is skipped and MATERIALS
    // comes next.
    if (!r.Next(line) || Words(line).size() != 2 || Words(line)[0] != "GROUPS" || !Count(Words(line), 1, groupCount))
        return fail("expected GROUPS n");

    MeshFile mesh;
    for (int g = 0; g < groupCount; ++g) {
        MeshGroup group;
        // Attribute lines may repeat, and the last one wins. Only GEOM ends a group, so a group
        // without one reads on into the next group's lines.
        for (;;) {
            if (!r.Next(line)) return fail("group " + std::to_string(g) + " has no GEOM line");
            const std::vector<std::string> w = Words(line);
            if (w[0] == "LABEL") {
                // The label is the raw rest of the line after 'LABEL', inner spacing kept, and a
                // bare LABEL clears it. For example, 'LABEL  hull top' gives ' hull top'.
                group.label = w.size() > 1 ? line.substr(line.find("LABEL") + 6) : "";
            } else if (w[0] == "MATERIAL") {
                if (!Count(w, 1, group.material)) return fail("expected MATERIAL i");
            } else if (w[0] == "TEXTURE") {
                if (!Count(w, 1, group.texture)) return fail("expected TEXTURE j");
            } else if (w[0] == "GEOM") {
                int nv = 0, nt = 0;
                if (!Count(w, 1, nv) || !Count(w, 2, nt)) return fail("expected GEOM nv nt");
                for (int i = 0; i < nv; ++i) {
                    if (!r.Next(line)) return fail("missing vertex lines");
                    const std::vector<std::string> v = Words(line);
                    double d[6];
                    // A vertex line has six or eight words. Only the first six (position, normal)
                    // are parsed and stored; two extra words are accepted unread.
                    bool ok = v.size() == 6 || v.size() == 8;
                    for (int k = 0; ok && k < 6; ++k) ok = ParseDouble(v[k], d[k]);
                    if (!ok) return fail("expected a vertex 'x y z nx ny nz [u v]'");
                    group.vertices.push_back({_V(d[0], d[1], d[2]), _V(d[3], d[4], d[5])});
                }
                for (int i = 0; i < nt; ++i) {
                    if (!r.Next(line)) return fail("missing triangle lines");
                    const std::vector<std::string> t = Words(line);
                    int idx[3];
                    bool ok = t.size() == 3;
                    // Each index must be a whole number below this group's vertex count. With nv =
                    // 4, the indices 0 to 3 pass and 4 fails.
                    for (int k = 0; ok && k < 3; ++k) ok = Count(t, k, idx[k]) && idx[k] < nv;
                    if (!ok) return fail("expected three vertex indices below " + std::to_string(nv));
                    for (int k : idx) group.triangles.push_back(static_cast<UINT>(k));
                }
                break;
            } else {
                return fail("unexpected '" + w[0] + "' in group " + std::to_string(g));
            }
        }
        mesh.groups.push_back(std::move(group));
    }

    int materialCount = 0;
    if (!r.Next(line) || Words(line).size() != 2 || Words(line)[0] != "MATERIALS" || !Count(Words(line), 1, materialCount))
        return fail("expected MATERIALS m");
    for (int i = 0; i < materialCount; ++i) {
        if (!r.Next(line)) return fail("missing material names");
        // The first word of the name line names the material. Its colours keep their defaults
        // until the blocks below.
        mesh.materials.push_back(MeshMaterial{});
        mesh.materials.back().name = Words(line)[0];
    }
    // The colour blocks follow all the names, one per material in name order. Each block opens
    // with a MATERIAL line whose name is not compared.
    for (MeshMaterial &material : mesh.materials) {
        if (!r.Next(line) || Words(line)[0] != "MATERIAL") return fail("expected MATERIAL name");
        // Diffuse, ambient, specular (with an optional power), emissive.
        double *colours[4] = {material.diffuse, material.ambient, material.specular, material.emissive};
        for (int k = 0; k < 4; ++k) {
            if (!r.Next(line)) return fail("a material has four colour lines");
            const std::vector<std::string> w = Words(line);
            // Only the specular line (k == 2) may carry a fifth word, the power. For example, '1 1
            // 1 1 20' sets specular to white and specularPower to 20.
            bool ok = w.size() == 4 || (k == 2 && w.size() == 5);
            for (size_t j = 0; ok && j < 4; ++j) ok = ParseDouble(w[j], colours[k][j]);
            if (ok && w.size() == 5) ok = ParseDouble(w[4], material.specularPower);
            if (!ok) return fail(std::string("expected a colour 'r g b a") + (k == 2 ? " [power]'" : "'"));
        }
    }
    int textureCount = 0;
    if (!r.Next(line) || Words(line).size() != 2 || Words(line)[0] != "TEXTURES" || !Count(Words(line), 1, textureCount))
        return fail("expected TEXTURES t");
    for (int i = 0; i < textureCount; ++i) {
        if (!r.Next(line)) return fail("missing texture names");
        mesh.textures.push_back(Words(line)[0]);
    }
    // Group indices count from 1, so with m = 3 the values 0 to 3 pass and 4 fails. The check runs
    // after all counts are known.
    for (const MeshGroup &g : mesh.groups) {
        if (g.material > materialCount) return fail("group " + g.label + " names material " + std::to_string(g.material));
        if (g.texture > textureCount) return fail("group " + g.label + " names texture " + std::to_string(g.texture));
    }
    return mesh;
}

}  // namespace host
