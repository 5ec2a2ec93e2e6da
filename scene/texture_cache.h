#pragma once
// Compressed textures kept on disk between runs, so that a picture whose bytes have not changed
// is neither decoded nor compressed again. An entry is named for the picture's bytes (their
// hash and size) and the texture's recipe: a changed picture, or the same picture read for
// another use, finds no entry. The folder is "velkor/textures" under $XDG_CACHE_HOME, or under
// ~/.cache without it; a folder that cannot be made or written only leaves the cache unused,
// and an entry that is cut short or damaged is read as none.

#include "scene/file_content.h"
#include "scene/texture_compression.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::scene {

struct TextureCacheKey {
    FileContentKey content;
    TextureRecipe recipe;
};

// Where the cache lives; none when neither $XDG_CACHE_HOME nor $HOME is set.
std::optional<std::filesystem::path> textureCacheFolder();

// The levels stored for the key in `folder`; none when there is no whole, matching entry.
std::optional<std::vector<CompressedLevel>> readCachedTexture(const std::filesystem::path& folder,
                                                              const TextureCacheKey& key);

// Stores the levels for the key in `folder` (made when missing). The entry appears whole or not
// at all, also with other runs writing the same one; failures are silent.
void writeCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key,
                        const std::vector<CompressedLevel>& levels);

// The levels of the picture at `path` with this recipe: from the cache in `folder` when it holds
// them, else made by `make` (which says in `problem` what was wrong with the file) and stored
// when they were made from a sound file. Without a folder they are always made.
std::vector<CompressedLevel> levelsThroughCache(const std::string& path, TextureRecipe recipe,
                                                const std::optional<std::filesystem::path>& folder,
                                                const std::function<std::vector<CompressedLevel>(std::string&)>& make,
                                                std::string& problem);

}  // namespace velkor::scene
