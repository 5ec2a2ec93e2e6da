#include "scene/image_file.h"

#include "scene/image_prefetch.h"

#include <utility>

namespace velkor {

FIBITMAP* readImageBitmap(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path.c_str());
    }
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        return nullptr;
    }
    FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
    if (bitmap != nullptr && (FreeImage_GetBits(bitmap) == nullptr || FreeImage_GetWidth(bitmap) == 0 ||
                              FreeImage_GetHeight(bitmap) == 0)) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}

ImageFile::ImageFile(const std::string& path) {
    // The set-up may have read the file in the background already.
    bitmap_ = takePrefetchedImage(path);
    if (bitmap_ == nullptr) {
        bitmap_ = readImageBitmap(path);
    }
}

ImageFile::~ImageFile() { replace(nullptr); }

ImageFile::ImageFile(ImageFile&& other) noexcept : bitmap_(std::exchange(other.bitmap_, nullptr)) {}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        replace(std::exchange(other.bitmap_, nullptr));
    }
    return *this;
}

unsigned ImageFile::width() const { return bitmap_ ? FreeImage_GetWidth(bitmap_) : 0; }
unsigned ImageFile::height() const { return bitmap_ ? FreeImage_GetHeight(bitmap_) : 0; }
unsigned ImageFile::bitsPerPixel() const { return bitmap_ ? FreeImage_GetBPP(bitmap_) : 0; }
unsigned ImageFile::pitch() const { return bitmap_ ? FreeImage_GetPitch(bitmap_) : 0; }
const unsigned char* ImageFile::bits() const { return bitmap_ ? FreeImage_GetBits(bitmap_) : nullptr; }

void ImageFile::replace(FIBITMAP* converted) {
    if (bitmap_ != nullptr && bitmap_ != converted) {
        FreeImage_Unload(bitmap_);
    }
    bitmap_ = converted;
}

void ImageFile::convertTo24Bits() {
    if (bitmap_ != nullptr && bitsPerPixel() != 24) {
        replace(FreeImage_ConvertTo24Bits(bitmap_));
    }
}

void ImageFile::convertTo32Bits() {
    if (bitmap_ != nullptr && bitsPerPixel() != 32) {
        replace(FreeImage_ConvertTo32Bits(bitmap_));
    }
}

void ImageFile::convertToGreyscale() {
    if (bitmap_ != nullptr &&
        (bitsPerPixel() != 8 || FreeImage_GetColorType(bitmap_) != FIC_MINISBLACK)) {
        replace(FreeImage_ConvertToGreyscale(bitmap_));
    }
}

}  // namespace velkor
