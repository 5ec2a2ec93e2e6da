#include "scene/model_import.h"

#include "core/content_warning.h"
#include "scene/file_content.h"
#include "scene/model_cache.h"
#include "scene/model_text_end.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/postprocess.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace velkor::scene {

namespace {

constexpr unsigned importFlags = aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;
constexpr const char* noTriangles = "no triangles to draw";

// The file system as the importer sees it, less every file of one name.
class FileSystemWithout : public Assimp::DefaultIOSystem {
public:
    explicit FileSystemWithout(std::string fileName) : fileName_(std::move(fileName)) {}

    bool Exists(const char* path) const override { return !hidden(path) && DefaultIOSystem::Exists(path); }
    Assimp::IOStream* Open(const char* path, const char* mode) override {
        return hidden(path) ? nullptr : DefaultIOSystem::Open(path, mode);
    }

private:
    bool hidden(const char* path) const { return std::filesystem::path(path).filename() == fileName_; }

    std::string fileName_;
};

bool hasTriangles(const aiScene* scene) {
    for (unsigned i = 0; scene != nullptr && i < scene->mNumMeshes; ++i) {
        const aiMesh& mesh = *scene->mMeshes[i];
        for (unsigned face = 0; face < mesh.mNumFaces; ++face) {
            if (mesh.mFaces[face].mNumIndices >= 3) {
                return true;
            }
        }
    }
    return false;
}

// Why an imported model cannot be drawn: it has no triangles, or it is a Wavefront file cut
// short in the middle of a record, whose faces up to the cut import as a piece of the model.
std::optional<std::string> importedProblem(const aiScene* scene, const std::string& path) {
    if (!hasTriangles(scene)) {
        return std::string(noTriangles);
    }
    if (std::filesystem::path(path).extension() == ".obj" && modelFileEndsMidRecord(path)) {
        return std::string("cut short in the middle of its last line");
    }
    return std::nullopt;
}

std::string oneLine(std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message.empty() ? std::string("not a readable model") : message;
}

}  // namespace

ModelImport importModelFile(Assimp::Importer& importer, const std::string& path) {
    if (std::optional<std::string> problem = fileProblem(path)) {
        return {nullptr, FileFailure{path, *problem}};
    }
    // The importer would call an empty file too small; it has nothing to draw.
    if (fileSize(path) == 0) {
        return {nullptr, FileFailure{path, noTriangles}};
    }
    const aiScene* scene = importer.ReadFile(path, importFlags);
    if (scene != nullptr) {
        if (std::optional<std::string> problem = importedProblem(scene, path)) {
            return {nullptr, FileFailure{path, *problem}};
        }
        return {scene, std::nullopt};
    }
    const std::string error = oneLine(importer.GetErrorString());
    const std::string library = materialLibraryPath(path);
    if (!library.empty()) {
        // The importer takes the file system over and deletes it.
        importer.SetIOHandler(new FileSystemWithout(std::filesystem::path(library).filename().string()));
        scene = importer.ReadFile(path, importFlags);
        if (hasTriangles(scene)) {
            return {scene, FileFailure{library, error}};
        }
    }
    return {nullptr, FileFailure{path, error}};
}

std::string materialLibraryPath(const std::string& modelPath) {
    std::ifstream file(modelPath);
    const std::string keyword = "mtllib";
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(keyword, 0) != 0 || line.size() <= keyword.size() ||
            (line[keyword.size()] != ' ' && line[keyword.size()] != '\t')) {
            continue;
        }
        const std::size_t first = line.find_first_not_of(" \t", keyword.size());
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (first == std::string::npos) {
            return {};
        }
        return modelDirectory(modelPath) + "/" + line.substr(first, last - first + 1);
    }
    return {};
}

}  // namespace velkor::scene
