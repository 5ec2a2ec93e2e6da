/*
 * Finds, reads and replaces the settings file. Loading turns a read problem into a warning, while
 * saving builds the full text beside the target with writeNewFile() and renames it into place.
 * Failures reach the caller as text, with nothing printed here.
 */
#include "app/settings_file.h"

#include "core/content_warning.h"
#include "core/file_text.h"
#include "core/user_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velkor {

namespace {

std::string systemReason() { return std::strerror(errno); }

// Writes all of the text to a new file at `path`, on the disk when this returns.
std::optional<std::string> writeNewFile(const std::filesystem::path& path, const std::string& text) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return systemReason();
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(file, text.data() + written, text.size() - written);
        // A signal may interrupt the call before any byte is written; the same range is then tried
        // again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // Taken before close(), which may overwrite errno.
            const std::string reason = systemReason();
            ::close(file);
            return reason;
        }
        // write() may accept fewer bytes than asked: after 100 of 250, the next call starts at
        // byte 100.
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(file) != 0 || ::close(file) != 0) {
        return systemReason();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> settingsPath() {
    return userFolder("XDG_CONFIG_HOME", ".config", std::filesystem::path("velkor") / "settings.ini");
}

SettingsRead loadSettings(const std::filesystem::path& path) {
    std::error_code error;
    // Looks at the entry itself, so a link whose target is missing still goes on to
    // readFileText().
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return {};
    }
    const FileText file = readFileText(path.string(), maxSettingsFileBytes);
    SettingsRead read;
    if (file.problem) {
        read.warning = contentWarning(path.string(), *file.problem + "; the defaults are used");
    } else {
        read = readSettingsText(file.text, path.string());
    }
    // Set for a file with a problem too, which sets it apart from a missing one.
    read.found = true;
    return read;
}

std::optional<std::string> saveSettings(const std::filesystem::path& path, const Settings& settings) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return path.parent_path().string() + ": " + error.message();
    }
    std::filesystem::path aside = path;
    // Appends to the name without a separator: settings.ini becomes settings.ini.new. Staying in
    // the same folder lets the rename replace the file in one step.
    aside += ".new";
    if (const std::optional<std::string> reason = writeNewFile(aside, settingsText(settings))) {
        std::filesystem::remove(aside, error);
        return aside.string() + ": " + *reason;
    }
    std::filesystem::rename(aside, path, error);
    if (error) {
        // Built before the clean-up, because remove() reuses error.
        const std::string reason = path.string() + ": " + error.message();
        std::filesystem::remove(aside, error);
        return reason;
    }
    return std::nullopt;
}

}  // namespace velkor
