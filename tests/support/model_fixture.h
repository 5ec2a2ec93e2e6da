#pragma once
// Small model files for tests: a temporary folder with Wavefront OBJ/MTL text and PNG images,
// removed again when the fixture goes away.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace velkor::test {

// Builds OBJ text: boxes with outward normals and one texture square per face.
class ObjWriter {
public:
    void materialLibrary(const std::string& file);
    // Starts a new mesh in the importer's eyes (one mesh per object and material).
    void object(const std::string& name, const std::string& material);
    void box(glm::vec3 low, glm::vec3 high, bool texCoords = true);
    const std::string& text() const { return text_; }

private:
    std::string text_;
    int vertices_ = 0;
    int texCoords_ = 0;
    int normals_ = 0;
};

class TempModelFolder {
public:
    TempModelFolder();
    ~TempModelFolder();
    TempModelFolder(const TempModelFolder&) = delete;
    TempModelFolder& operator=(const TempModelFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a text file into the folder; returns its full path.
    std::string writeText(const std::string& name, const std::string& text) const;
    // Writes a one-colour 24-bit PNG (red, green, blue bytes); returns its full path.
    std::string writeColorImage(const std::string& name, int size, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue) const;
    // An MTL file whose materials (name, diffuse image) follow in pairs: "a", "a.png", ...
    std::string writeMaterials(const std::string& name, std::initializer_list<std::string> namesAndImages) const;

private:
    std::string path_;
};

}  // namespace velkor::test
