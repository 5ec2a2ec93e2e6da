/*
 * Builds OBJ text in memory and puts model files on disk for an importer to read. ObjWriter
 * appends to one string, and its running counters carry over from box to box because OBJ faces
 * refer to vertices by their place in the whole file. TempModelFolder makes its own directory,
 * hands out full paths to what it writes there, and deletes everything when destroyed, so those
 * paths must not outlive it.
 */
#include "tests/support/model_fixture.h"

#include "tests/support/test_images.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace velkor::test {

void ObjWriter::materialLibrary(const std::string& file) { text_ += "mtllib " + file + "\n"; }

void ObjWriter::object(const std::string& name, const std::string& material) {
    text_ += "o " + name + "\n";
    if (!material.empty()) {
        text_ += "usemtl " + material + "\n";
    }
}

void ObjWriter::box(glm::vec3 low, glm::vec3 high, bool texCoords) {
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec3 half = (high - low) * 0.5f;
    // Each face as its normal and the "up" of its texture square.
    const std::array<std::array<glm::vec3, 2>, 6> faces{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)},
    }};
    std::ostringstream out;
    if (texCoords) {
        out << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    }
    for (const auto& [normal, up] : faces) {
        // With this order the corners run counter-clockwise seen from outside: for the +X face
        // right is (0, 0, -1), and right x up gives +X again.
        const glm::vec3 right = glm::cross(up, normal);
        const glm::vec3 faceCentre = centre + normal * half;
        const glm::vec3 u = right * half;
        const glm::vec3 v = up * half;
        for (const glm::vec3 corner : {faceCentre - u - v, faceCentre + u - v, faceCentre + u + v, faceCentre - u + v}) {
            out << "v " << corner.x << ' ' << corner.y << ' ' << corner.z << '\n';
        }
        out << "vn " << normal.x << ' ' << normal.y << ' ' << normal.z << '\n';
        ++normals_;
        out << 'f';
        for (int corner = 0; corner < 4; ++corner) {
            // OBJ indices start at 1, while vertices_ counts what is already written: the second
            // face of a first box refers to 5, 6, 7 and 8. normals_ was raised just before, so it
            // already is the index.
            out << ' ' << vertices_ + corner + 1 << '/';
            if (texCoords) {
                out << texCoords_ + corner + 1;
            }
            out << '/' << normals_;
        }
        out << '\n';
        vertices_ += 4;
    }
    if (texCoords) {
        // The six faces share one set of four texture corners, so this count moves once per box.
        texCoords_ += 4;
    }
    text_ += out.str();
}

TempModelFolder::TempModelFolder() {
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-model-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("could not create a temporary folder");
    }
    path_ = buffer.data();
}

TempModelFolder::~TempModelFolder() {
    // The overload with an error code reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempModelFolder::writeText(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(file) << text;
    return file;
}

std::string TempModelFolder::writeColorImage(const std::string& name, int size, std::uint8_t red,
                                             std::uint8_t green, std::uint8_t blue) const {
    const std::string file = path_ + "/" + name;
    if (!writeImage(file, size, size, 24, [&](int, int, std::uint8_t* pixel) {
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        })) {
        throw std::runtime_error("could not write " + file);
    }
    return file;
}

std::string TempModelFolder::writeMaterials(const std::string& name,
                                            std::initializer_list<std::string> namesAndImages) const {
    std::string text;
    for (auto entry = namesAndImages.begin(); entry != namesAndImages.end(); ++entry) {
        text += "newmtl " + *entry + "\nKd 1 1 1\n";
        // The loop takes two entries per round. A last name without a partner still gets its
        // material, and the break keeps the iterator from stepping past the end.
        if (++entry == namesAndImages.end()) {
            break;
        }
        // An empty image name gives a plain white material.
        if (!entry->empty()) {
            text += "map_Kd " + *entry + "\n";
        }
    }
    return writeText(name, text);
}

}  // namespace velkor::test
