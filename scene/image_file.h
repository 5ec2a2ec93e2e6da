#pragma once
// An image read through FreeImage, released when the owner goes away.

#include <FreeImage.h>

#include <optional>
#include <string>

namespace velkor {

// No side of an image the game reads may be longer: the content needs far less, and a file that
// claims more would take gigabytes to decode.
constexpr unsigned maxImageSide = 8192;

// The reason a file the image library cannot read gets.
inline constexpr const char* notAnImage = "not a readable image";

struct ImageSize {
    unsigned width = 0;
    unsigned height = 0;
};

// The size the file's header gives, read without decoding the pixels; nothing when the file is
// no image or its format cannot tell the size that way.
std::optional<ImageSize> readImageSize(const std::string& path);

// Why an image of this size is refused; nothing when it is not.
std::optional<std::string> imageSizeProblem(unsigned width, unsigned height);

class ImageFile {
public:
    // Reads the file: its type from the contents, else from the name. An unknown or unreadable
    // type, a failed load, or an image without pixels or with a zero side leaves it empty.
    explicit ImageFile(const std::string& path);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ImageFile(ImageFile&& other) noexcept;
    ImageFile& operator=(ImageFile&& other) noexcept;

    bool valid() const { return bitmap_ != nullptr; }
    // Why the file could not be read ("no such file", "not a readable image", ...), or what
    // was wrong with a damaged file read in part; empty when it was read whole.
    const std::string& problem() const { return problem_; }
    unsigned width() const;
    unsigned height() const;
    unsigned bitsPerPixel() const;
    // Bytes from one row to the next (rows are padded to four bytes).
    unsigned pitch() const;
    // Bottom row first, blue-green-red(-alpha) byte order, as FreeImage delivers them.
    const unsigned char* bits() const;

    // Converts in place to 24-bit BGR (diffuse, companion and sky images).
    void convertTo24Bits();
    // Converts in place to 32-bit BGRA (overlay and particle images).
    void convertTo32Bits();
    // Converts in place to 8-bit grey (height images).
    void convertToGreyscale();

private:
    void replace(FIBITMAP* converted);
    FIBITMAP* bitmap_ = nullptr;
    std::string problem_;
};

// Whether a file that does not exist deserves a warning: companion images are optional.
enum class IfMissing { Warn, Quiet };

// Reads the image; one warning line naming the file and the reason when it cannot be read or
// is damaged.
ImageFile readImageOrWarn(const std::string& path, IfMissing ifMissing = IfMissing::Warn);

}  // namespace velkor
