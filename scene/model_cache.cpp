#include "scene/model_cache.h"

#include "core/content_warning.h"
#include "scene/material_pictures.h"
#include "scene/model_import.h"
#include "scene/texture_loading.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <unordered_map>

namespace velkor::scene {

namespace {

bool sharingEnabled = true;

std::unordered_map<std::string, std::weak_ptr<const ModelData>>& sharedModels() {
    static std::unordered_map<std::string, std::weak_ptr<const ModelData>> models;
    return models;
}

std::vector<Vertex> meshVertices(const aiMesh& mesh) {
    std::vector<Vertex> vertices(mesh.mNumVertices);
    const bool hasTexCoords = mesh.HasTextureCoords(0) && mesh.mNumVertices > 0;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const aiVector3D& position = mesh.mVertices[i];
        vertices[i].position = glm::vec3(position.x, position.y, position.z);
        if (mesh.HasNormals()) {
            const aiVector3D& normal = mesh.mNormals[i];
            vertices[i].normal = glm::vec3(normal.x, normal.y, normal.z);
        }
        if (hasTexCoords) {
            const aiVector3D& texCoord = mesh.mTextureCoords[0][i];
            vertices[i].texCoord = glm::vec2(texCoord.x, texCoord.y);
        }
    }
    return vertices;
}

// Points and lines, which triangulation leaves alone, have no place in a triangle mesh.
std::vector<Triangle> meshTriangles(const aiMesh& mesh) {
    std::vector<Triangle> triangles;
    triangles.reserve(mesh.mNumFaces);
    for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
        const aiFace& face = mesh.mFaces[i];
        if (face.mNumIndices >= 3) {
            triangles.push_back({face.mIndices[0], face.mIndices[1], face.mIndices[2]});
        }
    }
    return triangles;
}

ModelMesh buildMesh(const aiMesh& mesh) {
    ModelMesh built;
    built.materialIndex = static_cast<int>(mesh.mMaterialIndex);
    built.geometry = buildMeshGeometry(meshVertices(mesh), meshTriangles(mesh));
    built.buffers = uploadMesh(built.geometry);
    return built;
}

SharedImageTexture greyMaterialTexture() { return SharedImageTexture{nullptr, greyTexture(GL_SRGB)}; }

// Reads the diffuse image and its "n", "b" and "bump" companions; false when the diffuse
// image cannot be read, which ends the loading of the model's materials (that one, and those
// after it, are then drawn mid-grey). A missing companion leaves its texture empty, which the shaders read as
// black; one that is there but cannot be read gets a warning as well.
bool loadTextures(const std::string& diffusePath, MaterialTextures& textures) {
    const auto [diffuse, normal, glow, relief] = materialPictures(diffusePath);
    textures.diffuse = loadSharedTexture(diffuse.path, diffuse.use);
    if (!textures.diffuse) {
        textures.diffuse = greyMaterialTexture();
        return false;
    }
    textures.normal = loadSharedTexture(normal.path, normal.use, IfMissing::Quiet);
    textures.bloom = loadSharedTexture(glow.path, glow.use, IfMissing::Quiet);
    textures.bump = loadSharedTexture(relief.path, relief.use, IfMissing::Quiet);
    return true;
}

bool hasDiffuseImage(const aiMaterial* material, aiString& texturePath) {
    return aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE) > 0 &&
           aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &texturePath) == AI_SUCCESS;
}

// Whether a material is the importer's own default that no mesh uses: it stands in the list
// whether or not the file needs it.
bool isUnusedDefault(const aiScene& scene, unsigned material) {
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        if (scene.mMeshes[i]->mMaterialIndex == material) {
            return false;
        }
    }
    return scene.mMaterials[material]->GetName() == aiString(AI_DEFAULT_MATERIAL_NAME);
}

// A material without a diffuse image is drawn mid-grey. Every material of the game's models
// names one, so a material file that gives none is damaged (empty, cut short, or missing):
// the file is named once, with the first such material.
void warnAboutMaterialsWithoutImages(const aiScene& scene, const std::string& path) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        aiString texturePath;
        if (hasDiffuseImage(scene.mMaterials[i], texturePath) || isUnusedDefault(scene, i)) {
            continue;
        }
        const std::string library = materialLibraryPath(path);
        const std::string named = library.empty() ? path : library;
        const std::string material = scene.mMaterials[i]->GetName().C_Str();
        warnAboutContent(named, failureReason(named, "no diffuse image for material '" + material + "'"));
        return;
    }
}

void loadMaterials(const aiScene& scene, const std::string& path, ModelData& model) {
    const std::string directory = modelDirectory(path);
    model.materials.resize(scene.mNumMaterials);
    warnAboutMaterialsWithoutImages(scene, path);
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        aiString texturePath;
        if (!hasDiffuseImage(scene.mMaterials[i], texturePath)) {
            model.materials[i].diffuse = greyMaterialTexture();
            continue;
        }
        if (!loadTextures(directory + "/" + texturePath.C_Str(), model.materials[i])) {
            // The materials after it are not read; they too are drawn grey rather than black.
            for (unsigned later = i + 1; later < scene.mNumMaterials; ++later) {
                model.materials[later].diffuse = greyMaterialTexture();
            }
            model.materialsLoaded = false;
            return;
        }
    }
}

// What stands in for a model that cannot be drawn: a mid-grey box two metres wide, one
// material, so the thing is still seen where it stands.
std::shared_ptr<const ModelData> placeholderModel() {
    auto model = std::make_shared<ModelData>();
    ModelMesh box;
    box.geometry = placeholderBoxGeometry();
    box.buffers = uploadMesh(box.geometry);
    model->meshes.push_back(std::move(box));
    model->materials.resize(1);
    model->materials[0].diffuse = greyMaterialTexture();
    model->placeholder = true;
    return model;
}

}  // namespace

std::shared_ptr<const ModelData> importModel(const std::string& path) {
    Assimp::Importer importer;
    const ModelImport imported = importModelFile(importer, path);
    if (imported.failure) {
        warnAboutContent(imported.failure->path, imported.failure->reason);
    }
    if (imported.scene == nullptr) {
        return placeholderModel();
    }
    const aiScene& scene = *imported.scene;
    auto model = std::make_shared<ModelData>();
    model->meshes.reserve(scene.mNumMeshes);
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        model->meshes.push_back(buildMesh(*scene.mMeshes[i]));
    }
    loadMaterials(scene, path, *model);
    return model;
}

std::shared_ptr<const ModelData> acquireModel(const std::string& path) {
    if (!sharingEnabled) {
        return importModel(path);
    }
    std::weak_ptr<const ModelData>& entry = sharedModels()[path];
    if (std::shared_ptr<const ModelData> shared = entry.lock()) {
        return shared;
    }
    std::shared_ptr<const ModelData> model = importModel(path);
    entry = model;
    return model;
}

std::string modelDirectory(const std::string& modelPath) {
    const std::size_t slash = modelPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return modelPath.substr(0, slash);
}

void setModelSharing(bool enabled) { sharingEnabled = enabled; }

}  // namespace velkor::scene
