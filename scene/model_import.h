#pragma once
// Reading a model file through the importer, and telling which file failed: the model itself
// or the material library it names.

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <optional>
#include <string>

namespace velkor::scene {

struct FileFailure {
    std::string path;
    std::string reason;
};

struct ModelImport {
    // Owned by the importer; null when there is nothing to draw.
    const aiScene* scene = nullptr;
    std::optional<FileFailure> failure;
};

// Reads the file (triangulated, smooth normals, flipped texture coordinates). When the import
// fails but succeeds without the model's material library, the library is the file that failed
// and the model is read without it (its materials then have no pictures). A model without a
// single triangle (an empty file among them) or a Wavefront file cut short in the middle of a
// record gives no scene.
ModelImport importModelFile(Assimp::Importer& importer, const std::string& path);

// The material library a Wavefront model names on its first "mtllib" line, in the model's
// folder; empty when it names none or cannot be read.
std::string materialLibraryPath(const std::string& modelPath);

}  // namespace velkor::scene
