#pragma once
// Reads image files on background threads ahead of the set-up that needs them. Decoding the
// content's images is the largest part of start-up; the set-up meanwhile compiles shaders,
// builds meshes and uploads what is ready. An ImageFile made for a prefetched path takes the
// image read in the background (waiting for it if need be) instead of reading the file again.

#include "scene/texture_cache.h"
#include "scene/texture_compression.h"

#include <FreeImage.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// Reads one image file as ImageFile does (type from the contents, else the name; null when it
// cannot be read, has no pixels or is larger than the game can use). `problem`, when given,
// says why, or what was wrong with a damaged file read in part (which still gives an image).
// Safe to call from any thread.
FIBITMAP* readImageBitmap(const std::string& path, std::string* problem = nullptr);

// Starts reading the files, in the given order, on up to two background threads. A file with
// the same bytes as an earlier one is read once for both. A file with a texture recipe is made
// into that texture's compressed levels as well, and its pixels are not kept.
void prefetchImageFiles(const std::vector<std::string>& paths,
                        const std::map<std::string, scene::TextureRecipe>& textureRecipes = {});

// The image read for `path` (or for the earlier file with its bytes), now owned by the caller,
// and the problem its reading had; null when the path was not prefetched or was taken already
// (the caller then reads the file itself).
FIBITMAP* takePrefetchedImage(const std::string& path, std::string* problem = nullptr);

// The compressed levels made for `path` (or for the earlier file with its bytes) with this
// recipe, now owned by the caller, with the problem its reading had and the damaged cache entry
// they replaced; nothing when the path was not prefetched with this recipe, was taken already or
// could not be read (the caller then reads the file itself).
std::optional<scene::TextureLevels> takePrefetchedTexture(const std::string& path, scene::TextureRecipe recipe);

// Waits until the background reads are done; what they read stays to be taken.
void finishPrefetchingImageFiles();

// Waits for the background reads and frees the images nobody took; a damaged texture cache
// entry that one of them replaced is named in a warning line.
void dropPrefetchedImageFiles();

// The image files (.png, .jpg) in a folder, sorted by name; none when it cannot be read.
std::vector<std::string> imageFilesIn(const std::string& folder);

// `paths` with those named in `first` moved to the front, in the order of `first`; the others
// keep their order. Names in `first` that are not among `paths` are left out.
std::vector<std::string> neededFirst(std::vector<std::string> paths, const std::vector<std::string>& first);

}  // namespace velkor
