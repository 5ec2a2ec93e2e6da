/*
 * Turns a mesh into a Wavefront OBJ text and a material library next to it. Each corner is printed
 * as position, texture and normal lines, which are stored once and referred to by number. Faces
 * are collected per material while the triangles are walked, and both files are written only after
 * every triangle has passed its material check.
 */
#include "obj_writer.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace velkor::content {

namespace {

std::string format(const char* pattern, float a, float b, float c = 0.0f) {
    char buffer[96];
    // Patterns with two placeholders simply ignore the third value.
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<double>(a), static_cast<double>(b),
                  static_cast<double>(c));
    return buffer;
}

// Numbers each distinct text once, in order of first use.
class IndexedLines {
public:
    int indexOf(const std::string& line) {
        // OBJ counts from 1, so the first line gets number 1. For a known text emplace changes
        // nothing and hands back the earlier entry with its number.
        auto [it, inserted] = indices.emplace(line, static_cast<int>(lines.size()) + 1);
        if (inserted) {
            lines.push_back(line);
        }
        return it->second;
    }
    const std::vector<std::string>& all() const { return lines; }

private:
    std::map<std::string, int> indices;
    std::vector<std::string> lines;
};

void writeText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps each newline a single byte on every platform. The folder must already
    // exist, since opening a stream does not create it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string materialLibrary(const std::vector<MaterialFile>& materials) {
    std::ostringstream mtl;
    mtl << "# Velkor content generator\n";
    for (const MaterialFile& m : materials) {
        mtl << "\nnewmtl " << m.name << "\nKa 1 1 1\nKd 1 1 1\nKs 0.5 0.5 0.5\nNs 20\nd 1\nillum 2\n"
            << "map_Kd " << m.diffuse << "\n";
    }
    return mtl.str();
}

}  // namespace

void writeModel(const std::filesystem::path& objPath, const Mesh& mesh,
                std::vector<MaterialFile> materials) {
    if (materials.empty()) {
        throw std::runtime_error("a model needs at least one material");
    }
    // The list was passed by value, so this renaming does not reach the caller.
    materials[0].name = "DefaultMaterial";
    IndexedLines positions, uvs, normals;
    std::vector<std::ostringstream> faces(materials.size());
    for (const Triangle& t : mesh.triangles) {
        if (t.material < 0 || t.material >= static_cast<int>(materials.size())) {
            throw std::runtime_error("triangle material out of range in " + objPath.string());
        }
        std::ostringstream& out = faces[static_cast<size_t>(t.material)];
        out << "f";
        for (const Corner& c : t.corners) {
            // Sharing is decided on the printed text, so corners that differ only beyond the
            // printed digits get the same number. Positions, texture coordinates and normals are
            // numbered separately, as OBJ expects.
            out << ' ' << positions.indexOf(format("v %.6g %.6g %.6g", c.position.x, c.position.y, c.position.z))
                << '/' << uvs.indexOf(format("vt %.7g %.7g", c.uv.x, c.uv.y)) << '/'
                << normals.indexOf(format("vn %.5f %.5f %.5f", c.normal.x, c.normal.y, c.normal.z));
        }
        out << '\n';
    }
    const std::string stem = objPath.stem().string();
    std::ostringstream obj;
    obj << "# Velkor content generator\nmtllib " << stem << ".mtl\no " << stem << '\n';
    for (const auto* list : {&positions, &uvs, &normals}) {
        for (const std::string& line : list->all()) {
            obj << line << '\n';
        }
    }
    for (size_t m = 0; m < materials.size(); ++m) {
        const std::string body = faces[m].str();
        // A material without triangles gets no usemtl line, though it is still listed in the
        // library.
        if (!body.empty()) {
            obj << "usemtl " << materials[m].name << '\n' << body;
        }
    }
    writeText(objPath, obj.str());
    std::filesystem::path mtlPath = objPath;
    // Gives the same name as the mtllib line above, stem plus ".mtl", so a reader finds the
    // library beside the model.
    mtlPath.replace_extension(".mtl");
    writeText(mtlPath, materialLibrary(materials));
}

}  // namespace velkor::content
