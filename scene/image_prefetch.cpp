#include "scene/image_prefetch.h"

#include "scene/file_content.h"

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
    // Why it could not be read, or what was wrong with a file read in part.
    std::string problem;
    bool started = false;
    bool read = false;
    bool taken = false;
};

// The background reads of one set-up: the files in order, the next one to start, the results.
// A file with the same bytes as an earlier one is not read again: it stands for that one.
class Prefetch {
public:
    explicit Prefetch(const std::vector<std::string>& paths) {
        // Only files that share their size with another one can share their bytes: the others
        // are not read here, so the background reads start at once.
        std::vector<std::uint64_t> sizes;
        sizes.reserve(paths.size());
        std::map<std::uint64_t, int> filesOfSize;
        for (const std::string& path : paths) {
            ++filesOfSize[sizes.emplace_back(fileSize(path))];
        }
        std::map<FileContentKey, std::string> firstWithContent;
        const auto earlierWithSameBytes = [&](const std::string& path, std::uint64_t size) -> const std::string* {
            if (filesOfSize[size] < 2) {
                return nullptr;
            }
            const std::optional<FileContentKey> key = fileContentKey(path);
            if (!key) {
                return nullptr;
            }
            const auto [first, added] = firstWithContent.try_emplace(*key, path);
            return added ? nullptr : &first->second;
        };
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string& path = paths[i];
            if (const std::string* earlier = earlierWithSameBytes(path, sizes[i])) {
                twins_.emplace(path, *earlier);
                continue;
            }
            paths_.push_back(path);
            images_.try_emplace(path);
        }
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
        for (unsigned i = 0; i < workers; ++i) {
            workers_.emplace_back([this] { readAll(); });
        }
    }

    ~Prefetch() {
        for (std::thread& worker : workers_) {
            worker.join();
        }
        for (auto& [path, image] : images_) {
            if (!image.taken && image.bitmap != nullptr) {
                FreeImage_Unload(image.bitmap);
            }
        }
    }

    Prefetch(const Prefetch&) = delete;
    Prefetch& operator=(const Prefetch&) = delete;

    // A file no worker has started yet is left to the caller rather than waited for.
    FIBITMAP* take(const std::string& path, std::string* problem) {
        std::unique_lock lock(mutex_);
        const auto twin = twins_.find(path);
        const auto found = images_.find(twin == twins_.end() ? path : twin->second);
        if (found == images_.end() || found->second.taken) {
            return nullptr;
        }
        PrefetchedImage& image = found->second;
        image.taken = true;
        if (!image.started) {
            return nullptr;
        }
        readDone_.wait(lock, [&image] { return image.read; });
        if (problem != nullptr) {
            *problem = image.problem;
        }
        return std::exchange(image.bitmap, nullptr);
    }

private:
    void readAll() {
        for (;;) {
            std::string path;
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
            }
            std::string problem;
            FIBITMAP* bitmap = readImageBitmap(path, &problem);
            {
                const std::lock_guard lock(mutex_);
                PrefetchedImage& image = images_[path];
                image.bitmap = bitmap;
                image.problem = std::move(problem);
                image.read = true;
            }
            readDone_.notify_all();
        }
    }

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

void prefetchImageFiles(const std::vector<std::string>& paths) {
    dropPrefetchedImageFiles();
    activePrefetch() = std::make_unique<Prefetch>(paths);
}

FIBITMAP* takePrefetchedImage(const std::string& path, std::string* problem) {
    return activePrefetch() ? activePrefetch()->take(path, problem) : nullptr;
}

void dropPrefetchedImageFiles() { activePrefetch().reset(); }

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
