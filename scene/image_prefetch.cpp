#include "scene/image_prefetch.h"

#include "scene/file_content.h"
#include "scene/texture_cache.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace velkor {

namespace {

struct PrefetchedImage {
    FIBITMAP* bitmap = nullptr;
    // Why the pixels could not be read, or what was wrong with a file read in part.
    std::string problem;
    // For a file read for a texture: the texture's levels, made from the pixels, which are not
    // kept.
    std::optional<scene::TextureRecipe> recipe;
    scene::TextureLevels texture;
    bool started = false;
    bool read = false;
    bool taken = false;
};

// The background reads of one set-up: the files in order, the next one to start, the results.
// A file with the same bytes as an earlier one is not read again: it stands for that one.
class Prefetch {
public:
    Prefetch(const std::vector<std::string>& paths, const std::map<std::string, scene::TextureRecipe>& recipes) {
        // Only files that share their size with another one can share their bytes: the others
        // are not read here, so the background reads start at once.
        std::vector<std::uint64_t> sizes;
        sizes.reserve(paths.size());
        std::map<std::uint64_t, int> filesOfSize;
        for (const std::string& path : paths) {
            ++filesOfSize[sizes.emplace_back(fileSize(path))];
        }
        // Files with the same bytes made into different textures are read apart.
        std::map<std::pair<FileContentKey, std::optional<scene::TextureRecipe>>, std::string> firstWithContent;
        const auto earlierWithSameBytes = [&](const std::string& path, std::uint64_t size) -> const std::string* {
            if (filesOfSize[size] < 2) {
                return nullptr;
            }
            const std::optional<FileContentKey> key = fileContentKey(path);
            if (!key) {
                return nullptr;
            }
            const auto [first, added] = firstWithContent.try_emplace({*key, recipeOf(recipes, path)}, path);
            return added ? nullptr : &first->second;
        };
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string& path = paths[i];
            if (const std::string* earlier = earlierWithSameBytes(path, sizes[i])) {
                twins_.emplace(path, *earlier);
                continue;
            }
            paths_.push_back(path);
            images_[path].recipe = recipeOf(recipes, path);
        }
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
        for (unsigned i = 0; i < workers; ++i) {
            workers_.emplace_back([this] { readAll(); });
        }
    }

    ~Prefetch() {
        finish();
        for (auto& [path, image] : images_) {
            if (!image.taken && image.bitmap != nullptr) {
                FreeImage_Unload(image.bitmap);
            }
        }
    }

    // Once the reads are finished: the levels of a texture nobody took were made for nobody this
    // time, but the damaged cache entry they replaced is gone all the same.
    void nameRebuiltEntriesNobodyTook() const {
        for (const auto& [path, image] : images_) {
            if (!image.taken) {
                scene::warnAboutRebuiltEntry(image.texture, path);
            }
        }
    }

    void finish() {
        for (std::thread& worker : workers_) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }

    Prefetch(const Prefetch&) = delete;
    Prefetch& operator=(const Prefetch&) = delete;

    // A file no worker has started yet is left to the caller rather than waited for.
    FIBITMAP* take(const std::string& path, std::string* problem) {
        std::unique_lock lock(mutex_);
        PrefetchedImage* image = waitForUntaken(lock, path, std::nullopt);
        if (image == nullptr) {
            return nullptr;
        }
        if (problem != nullptr) {
            *problem = image->problem;
        }
        return std::exchange(image->bitmap, nullptr);
    }

    std::optional<scene::TextureLevels> takeTexture(const std::string& path, scene::TextureRecipe recipe) {
        std::unique_lock lock(mutex_);
        PrefetchedImage* image = waitForUntaken(lock, path, recipe);
        if (image == nullptr || image->texture.levels.empty()) {
            return std::nullopt;
        }
        return std::move(image->texture);
    }

private:
    static std::optional<scene::TextureRecipe> recipeOf(const std::map<std::string, scene::TextureRecipe>& recipes,
                                                        const std::string& path) {
        const auto found = recipes.find(path);
        return found == recipes.end() ? std::nullopt : std::optional(found->second);
    }

    // The result for `path` (or the earlier file with its bytes) if it was read as asked (for a
    // texture with this recipe, or for its pixels), now marked taken; null when there is none
    // or no worker has started it.
    PrefetchedImage* waitForUntaken(std::unique_lock<std::mutex>& lock, const std::string& path,
                                    const std::optional<scene::TextureRecipe>& recipe) {
        const auto twin = twins_.find(path);
        const auto found = images_.find(twin == twins_.end() ? path : twin->second);
        if (found == images_.end() || found->second.taken || found->second.recipe != recipe) {
            return nullptr;
        }
        PrefetchedImage& image = found->second;
        image.taken = true;
        if (!image.started) {
            return nullptr;
        }
        readDone_.wait(lock, [&image] { return image.read; });
        return &image;
    }

    // The texture's levels from the file's pixels, which are freed; none when there are none.
    static std::vector<scene::CompressedLevel> texture(FIBITMAP* bitmap, scene::TextureRecipe recipe) {
        if (bitmap == nullptr) {
            return {};
        }
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
        FreeImage_Unload(bitmap);
        if (rgb == nullptr) {
            return {};
        }
        scene::PixelPlane plane =
            scene::planeOf(FreeImage_GetBits(rgb), FreeImage_GetWidth(rgb), FreeImage_GetHeight(rgb),
                           FreeImage_GetPitch(rgb), scene::channelsFor(recipe.use));
        FreeImage_Unload(rgb);
        return scene::compressedLevels(std::move(plane), recipe);
    }

    void readAll() {
        for (;;) {
            std::string path;
            std::optional<scene::TextureRecipe> recipe;
            {
                const std::lock_guard lock(mutex_);
                while (next_ < paths_.size() && (images_[paths_[next_]].taken || images_[paths_[next_]].started)) {
                    ++next_;
                }
                if (next_ == paths_.size()) {
                    return;
                }
                path = paths_[next_++];
                images_[path].started = true;
                recipe = images_[path].recipe;
            }
            std::string problem;
            FIBITMAP* bitmap = nullptr;
            scene::TextureLevels levels;
            if (recipe) {
                levels = scene::levelsThroughCache(path, *recipe, cacheFolder_, [&](std::string& reason) {
                    return texture(readImageBitmap(path, &reason), *recipe);
                });
            } else {
                bitmap = readImageBitmap(path, &problem);
            }
            {
                const std::lock_guard lock(mutex_);
                PrefetchedImage& image = images_[path];
                image.bitmap = bitmap;
                image.problem = std::move(problem);
                image.texture = std::move(levels);
                image.read = true;
            }
            readDone_.notify_all();
        }
    }

    // Where finished textures are kept between runs, if anywhere.
    const std::optional<std::filesystem::path> cacheFolder_ = scene::textureCacheFolder();
    std::vector<std::string> paths_;
    // Files with the same bytes as one read before them, and that one.
    std::map<std::string, std::string> twins_;
    std::size_t next_ = 0;
    std::map<std::string, PrefetchedImage> images_;
    std::mutex mutex_;
    std::condition_variable readDone_;
    std::vector<std::thread> workers_;
};

std::unique_ptr<Prefetch>& activePrefetch() {
    static std::unique_ptr<Prefetch> prefetch;
    return prefetch;
}

}  // namespace

void prefetchImageFiles(const std::vector<std::string>& paths,
                        const std::map<std::string, scene::TextureRecipe>& textureRecipes) {
    dropPrefetchedImageFiles();
    activePrefetch() = std::make_unique<Prefetch>(paths, textureRecipes);
}

FIBITMAP* takePrefetchedImage(const std::string& path, std::string* problem) {
    return activePrefetch() ? activePrefetch()->take(path, problem) : nullptr;
}

std::optional<scene::TextureLevels> takePrefetchedTexture(const std::string& path, scene::TextureRecipe recipe) {
    return activePrefetch() ? activePrefetch()->takeTexture(path, recipe) : std::nullopt;
}

void finishPrefetchingImageFiles() {
    if (activePrefetch()) {
        activePrefetch()->finish();
    }
}

void dropPrefetchedImageFiles() {
    if (activePrefetch()) {
        activePrefetch()->finish();
        activePrefetch()->nameRebuiltEntriesNobodyTook();
    }
    activePrefetch().reset();
}

std::vector<std::string> neededFirst(std::vector<std::string> paths, const std::vector<std::string>& first) {
    std::vector<std::string> ordered;
    ordered.reserve(paths.size());
    for (const std::string& wanted : first) {
        const auto found = std::find(paths.begin(), paths.end(), wanted);
        if (found != paths.end()) {
            ordered.push_back(std::move(*found));
            paths.erase(found);
        }
    }
    ordered.insert(ordered.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    return ordered;
}

std::vector<std::string> imageFilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && (extension == ".png" || extension == ".jpg")) {
            paths.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace velkor
