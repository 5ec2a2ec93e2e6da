/*
 * Turns an image path into a FreeImage bitmap with a single owner, plus a text saying what went
 * wrong. A load first asks for a bitmap read earlier in the background, and otherwise goes through
 * file check, type, header size and decoding, stopping at the first failure. A bitmap and a
 * problem text can come together, when the decoder complained but still delivered pixels. The
 * object frees its bitmap when it is destroyed, assigned to or converted.
 */
#include "scene/image_file.h"

#include "core/content_warning.h"
#include "scene/image_prefetch.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace velkor {

namespace {

FIBITMAP* fail(std::string* problem, std::string reason) {
    if (problem != nullptr) {
        *problem = std::move(reason);
    }
    return nullptr;
}

// A type the library recognises but cannot read also becomes FIF_UNKNOWN, so callers have one
// value to test.
FREE_IMAGE_FORMAT imageFormat(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path.c_str());
    }
    return format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) ? format : FIF_UNKNOWN;
}

// No size means only that the header could not tell it; readImageBitmap then goes on to decode
// without the early size check.
std::optional<ImageSize> headerSize(FREE_IMAGE_FORMAT format, const std::string& path) {
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(format)) {
        return std::nullopt;
    }
    FIBITMAP* header = FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS);
    if (header == nullptr) {
        return std::nullopt;
    }
    const ImageSize size{FreeImage_GetWidth(header), FreeImage_GetHeight(header)};
    FreeImage_Unload(header);
    return size;
}

// What the image library said while this thread decoded its last file (the first message).
std::string& decoderMessage() {
    thread_local std::string message;
    return message;
}

// The library has one message handler for the whole process, but the text is kept per thread, so
// files decoded at the same time do not mix their messages.
void keepDecoderMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (decoderMessage().empty() && message != nullptr) {
        decoderMessage() = message;
    }
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) { return headerSize(imageFormat(path), path); }

// The limit itself passes: 8192 x 8192 is accepted, 8193 x 10 is refused. A zero side passes too
// and is caught after decoding.
std::optional<std::string> imageSizeProblem(unsigned width, unsigned height) {
    if (width <= maxImageSide && height <= maxImageSide) {
        return std::nullopt;
    }
    return "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, larger than the " +
           std::to_string(maxImageSide) + " x " + std::to_string(maxImageSide) + " the game can use";
}

// The caller owns the returned bitmap and must unload it. `problem` may be null, and is left
// untouched when the file decodes without a message, so it should come in empty.
FIBITMAP* readImageBitmap(const std::string& path, std::string* problem) {
    static const bool messagesKept = [] {
        FreeImage_SetOutputMessage(keepDecoderMessage);
        return true;
    }();
    (void)messagesKept;
    if (std::optional<std::string> fileReason = fileProblem(path)) {
        return fail(problem, *fileReason);
    }
    const FREE_IMAGE_FORMAT format = imageFormat(path);
    if (format == FIF_UNKNOWN) {
        return fail(problem, notAnImage);
    }
    // A header that claims a huge image is refused before gigabytes are allocated for it.
    if (const std::optional<ImageSize> size = headerSize(format, path)) {
        if (std::optional<std::string> tooLarge = imageSizeProblem(size->width, size->height)) {
            return fail(problem, *tooLarge);
        }
    }
    // Reading the header may have left a message on this thread, as may an earlier file; neither
    // should mark this image as damaged.
    decoderMessage().clear();
    FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
    if (bitmap != nullptr && (FreeImage_GetBits(bitmap) == nullptr || FreeImage_GetWidth(bitmap) == 0 ||
                              FreeImage_GetHeight(bitmap) == 0)) {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    if (bitmap == nullptr) {
        return fail(problem, notAnImage);
    }
    // A file cut short decodes in part (the rest grey); it is used, but named.
    if (!decoderMessage().empty() && problem != nullptr) {
        *problem = "damaged image (" + decoderMessage() + ")";
    }
    return bitmap;
}

ImageFile::ImageFile(const std::string& path) {
    // The set-up may have read the file in the background already.
    bitmap_ = takePrefetchedImage(path, &problem_);
    if (bitmap_ == nullptr) {
        // The background read may have left a reason here, and a clean second read would not
        // overwrite it.
        problem_.clear();
        bitmap_ = readImageBitmap(path, &problem_);
    }
}

ImageFile readImageOrWarn(const std::string& path, IfMissing ifMissing) {
    ImageFile image(path);
    // Quiet covers only an absent file; one that exists but is unreadable or damaged still gets
    // its warning.
    const bool quiet = ifMissing == IfMissing::Quiet && !std::filesystem::exists(path);
    if (!image.problem().empty() && !quiet) {
        warnAboutContent(path, image.problem());
    }
    return image;
}

ImageFile::~ImageFile() { replace(nullptr); }

// The source is left with a null bitmap, so its destructor frees nothing.
ImageFile::ImageFile(ImageFile&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), problem_(std::move(other.problem_)) {}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        replace(std::exchange(other.bitmap_, nullptr));
        problem_ = std::move(other.problem_);
    }
    return *this;
}

unsigned ImageFile::width() const { return bitmap_ ? FreeImage_GetWidth(bitmap_) : 0; }
unsigned ImageFile::height() const { return bitmap_ ? FreeImage_GetHeight(bitmap_) : 0; }
unsigned ImageFile::bitsPerPixel() const { return bitmap_ ? FreeImage_GetBPP(bitmap_) : 0; }
unsigned ImageFile::pitch() const { return bitmap_ ? FreeImage_GetPitch(bitmap_) : 0; }
const unsigned char* ImageFile::bits() const { return bitmap_ ? FreeImage_GetBits(bitmap_) : nullptr; }

// Takes ownership of `converted`. Null, as from a failed conversion, leaves the object empty, so
// valid() can change after a convert call.
void ImageFile::replace(FIBITMAP* converted) {
    if (bitmap_ != nullptr && bitmap_ != converted) {
        FreeImage_Unload(bitmap_);
    }
    bitmap_ = converted;
}

void ImageFile::convertTo24Bits() {
    if (bitmap_ != nullptr && bitsPerPixel() != 24) {
        // The new bitmap is made before replace() unloads the one it is made from.
        replace(FreeImage_ConvertTo24Bits(bitmap_));
    }
}

void ImageFile::convertTo32Bits() {
    if (bitmap_ != nullptr && bitsPerPixel() != 32) {
        replace(FreeImage_ConvertTo32Bits(bitmap_));
    }
}

void ImageFile::convertToGreyscale() {
    // Depth alone does not settle it: an 8-bit image may hold palette indices or run from white to
    // black, and its bytes would not be brightness.
    if (bitmap_ != nullptr &&
        (bitsPerPixel() != 8 || FreeImage_GetColorType(bitmap_) != FIC_MINISBLACK)) {
        replace(FreeImage_ConvertToGreyscale(bitmap_));
    }
}

}  // namespace velkor
