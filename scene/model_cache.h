#pragma once
// Model files loaded once per run: every Object that reads the same file shares its meshes'
// GL buffers and its materials' textures. The data lives as long as some Object holds it and
// is released with the last one, so it never outlives the GL context.

#include "render/gl_handle.h"
#include "scene/mesh.h"
#include "scene/texture_loading.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::scene {

struct ModelMesh {
    MeshGeometry geometry;
    MeshBuffers buffers;
    // The material the file gives the mesh; each Object keeps its own copy to change.
    int materialIndex = 0;
};

// Models whose images hold the same bytes share their pixels, each with its own filters.
struct MaterialTextures {
    SharedImageTexture diffuse;
    SharedImageTexture normal;
    SharedImageTexture bloom;
    SharedImageTexture bump;
};

struct ModelData {
    std::vector<ModelMesh> meshes;
    // One per material of the file; from a diffuse image that failed on, a grey diffuse
    // texture and no others.
    std::vector<MaterialTextures> materials;
    // False when a diffuse image could not be read.
    bool materialsLoaded = true;
    // True for the box that stands in for a model file that could not be drawn.
    bool placeholder = false;
};

// Imports the file (triangulated, smooth normals, flipped texture coordinates) and uploads its
// meshes and textures. A file that cannot be read or has no triangles gives a warning line
// naming it (with the importer's message) and the placeholder box.
std::shared_ptr<const ModelData> importModel(const std::string& path);

// The shared data of the file, imported on first use; a broken file is reported once and its
// placeholder shared like any model.
std::shared_ptr<const ModelData> acquireModel(const std::string& path);

// The folder of a model file, where its images are: the path up to its last "/", "." without
// one, "/" when that is the first character.
std::string modelDirectory(const std::string& modelPath);

// Sharing is on by default; off, every Object imports its own copy (for measurements).
void setModelSharing(bool enabled);

}  // namespace velkor::scene
