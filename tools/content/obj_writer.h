#pragma once

#include "mesh.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velkor::content {

// One material of a model: the diffuse image's file name, relative to the model's folder.
// The game finds the image's companions ("n", "b", "bump") by the same name.
struct MaterialFile {
    std::string name;
    std::string diffuse;
};

// Writes a Wavefront model and its material library beside it (same name, ".mtl"). Triangle
// materials index `materials`. The first material is always named "DefaultMaterial": Assimp's
// OBJ importer puts a material of that name first, so naming ours so keeps the indices of the
// file equal to the indices the game sees.
void writeModel(const std::filesystem::path& objPath, const Mesh& mesh,
                std::vector<MaterialFile> materials);

}  // namespace velkor::content
