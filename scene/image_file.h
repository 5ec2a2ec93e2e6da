#pragma once
// An image read through FreeImage, released when the owner goes away.

#include <FreeImage.h>

#include <string>

namespace velkor {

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
};

}  // namespace velkor
