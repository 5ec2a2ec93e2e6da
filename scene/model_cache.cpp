#include "scene/model_cache.h"

#include "scene/texture_loading.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <iostream>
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

// Reads the diffuse image and its "n", "b" and "bump" companions; false when the diffuse
// image cannot be read, which ends the loading of the model's materials.
// A missing companion leaves its texture empty; the shaders read it as black.
bool loadTextures(const std::string& diffusePath, MaterialTextures& textures) {
    textures.diffuse = loadTexture(diffusePath, GL_SRGB);
    if (!textures.diffuse) {
        return false;
    }
    textures.normal = loadTexture(companionPath(diffusePath, "n"), GL_RGB);
    textures.bloom = loadTexture(companionPath(diffusePath, "b"), GL_RGB);
    textures.bump = loadTexture(companionPath(diffusePath, "bump"), GL_RGB);
    return true;
}

void loadMaterials(const aiScene& scene, const std::string& path, ModelData& model) {
    const std::string directory = modelDirectory(path);
    model.materials.resize(scene.mNumMaterials);
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial* material = scene.mMaterials[i];
        aiString texturePath;
        if (aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE) == 0 ||
            aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &texturePath) != AI_SUCCESS) {
            continue;
        }
        if (!loadTextures(directory + "/" + texturePath.C_Str(), model.materials[i])) {
            model.materialsLoaded = false;
            return;
        }
    }
}

}  // namespace

std::shared_ptr<const ModelData> importModel(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs);
    if (scene == nullptr) {
        std::cerr << importer.GetErrorString() << std::endl;
        return nullptr;
    }
    auto model = std::make_shared<ModelData>();
    model->meshes.reserve(scene->mNumMeshes);
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        model->meshes.push_back(buildMesh(*scene->mMeshes[i]));
    }
    loadMaterials(*scene, path, *model);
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
