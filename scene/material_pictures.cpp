/*
 * Works out which picture files a model's materials need, from the text of its material libraries.
 * A folder is scanned for libraries, each library's text is searched for diffuse names, and
 * materialPictures then derives the companion paths from one diffuse path. Files are not checked
 * for existence here, so a returned path may name a missing picture.
 */
#include "scene/material_pictures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velkor::scene {

std::string companionPath(const std::string& path, const std::string& suffix) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name: "a.b/x" with "n" becomes "a.b/xn".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + suffix;
    }
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::array<MaterialPicture, 4> materialPictures(const std::string& diffusePath) {
    return {MaterialPicture{diffusePath, ImageUse::SrgbColour},
            MaterialPicture{companionPath(diffusePath, "n"), ImageUse::LinearColour},
            MaterialPicture{companionPath(diffusePath, "b"), ImageUse::BrightestChannel},
            MaterialPicture{companionPath(diffusePath, "bump"), ImageUse::RedChannel}};
}

std::vector<std::string> diffusePicturesNamed(const std::string& libraryText, const std::string& folder) {
    std::vector<std::string> pictures;
    std::istringstream lines(libraryText);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        // Leading blanks are skipped, and a line with fewer than two words is ignored. Repeated
        // names are kept.
        if (words >> keyword >> name && keyword == "map_Kd") {
            pictures.push_back(folder + "/" + name);
        }
    }
    return pictures;
}

std::vector<std::string> diffusePicturesOfLibrary(const std::string& libraryPath) {
    std::ifstream file(libraryPath);
    std::stringstream text;
    // A file that did not open adds no text, so the result is empty.
    text << file.rdbuf();
    return diffusePicturesNamed(text.str(), std::filesystem::path(libraryPath).parent_path().string());
}

std::vector<std::string> diffusePicturesIn(const std::string& folder) {
    std::vector<std::string> pictures;
    std::error_code error;
    // A folder that cannot be opened gives an empty loop instead of an exception. The order of the
    // libraries is whatever the file system returns.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mtl" || !entry.is_regular_file(error)) {
            continue;
        }
        for (std::string& picture : diffusePicturesOfLibrary(folder + "/" + entry.path().filename().string())) {
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

}  // namespace velkor::scene
