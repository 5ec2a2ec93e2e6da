#pragma once
// Compressed textures kept on disk between runs, so that a picture whose bytes have not changed
// is neither decoded nor compressed again. An entry is named for the picture's bytes (their
// hash and size) and the texture's recipe: a changed picture, or the same picture read for
// another use, finds no entry. The folder is "velkor/textures" under $XDG_CACHE_HOME, or under
// ~/.cache without it; a folder that cannot be made or written only leaves the cache unused.
// An entry carries its format's version and a checksum of its levels: one that is cut short,
// of another version or whose bytes changed is damaged, and is made anew from the picture.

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

// What the cache holds for a key.
struct CachedTexture {
    // The entry's levels; none when there is no sound entry.
    std::optional<std::vector<CompressedLevel>> levels;
    // Whether a file stands in the entry's place that is not a sound entry for the key.
    bool damaged = false;
};

// The levels of a picture, and what was met on the way to them.
struct TextureLevels {
    std::vector<CompressedLevel> levels;
    // What was wrong with the picture file; empty when nothing.
    std::string problem;
    // The damaged cache entry that was discarded and made anew; empty when none.
    std::string rebuiltEntry;
};

// Names the damaged entry the levels replaced, if any, in a warning line that gives `source`,
// the picture they were made from. Main thread only.
void warnAboutRebuiltEntry(const TextureLevels& made, const std::string& source);

// The file that holds the key's entry in `folder`.
std::filesystem::path cacheEntryPath(const std::filesystem::path& folder, const TextureCacheKey& key);

// The levels stored for the key in `folder`, or whether the file there is damaged.
CachedTexture readCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key);

// Stores the levels for the key in `folder` (made when missing). The entry appears whole or not
// at all, also with other runs writing the same one; failures are silent.
void writeCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key,
                        const std::vector<CompressedLevel>& levels);

// The levels of the picture at `path` with this recipe: from the cache in `folder` when it holds
// them, else made by `make` (which says in its argument what was wrong with the file) and
// stored when they were made from a sound file. A damaged entry is removed before they are
// made, and named in the result. Without a folder they are always made.
TextureLevels levelsThroughCache(const std::string& path, TextureRecipe recipe,
                                 const std::optional<std::filesystem::path>& folder,
                                 const std::function<std::vector<CompressedLevel>(std::string&)>& make);

}  // namespace velkor::scene
