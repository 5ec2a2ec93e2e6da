/*
 * Turns a float picture into PNG or JPEG bytes and writes them to disk. The path runs from
 * writeImage, which picks the format by extension, through encodeImage, which copies the pixels
 * into a FreeImage bitmap and encodes it in memory, to writeBytes. Failures to allocate, encode or
 * write are thrown as runtime_error, and the owning pointers release the FreeImage objects on each
 * way out.
 */
#include "image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace velkor::content {

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct MemoryDeleter {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

// Clamping comes first, because a value outside 0..1 would wrap round in a byte. Rounding is to
// the nearest step: 0.5 becomes 127.5 and then 128.
BYTE toByte(float v) {
    return static_cast<BYTE>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Bitmap toBitmap(const Image& image) {
    const int bpp = image.channels * 8;
    Bitmap bitmap(FreeImage_Allocate(image.width, image.height, bpp));
    if (!bitmap) {
        throw std::runtime_error("FreeImage could not allocate an image");
    }
    // An 8-bit bitmap stores palette indices, so the palette must map index i to grey i for the
    // bytes to mean brightness.
    if (image.channels == 1) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
            palette[i].rgbReserved = 0;
        }
    }
    for (int y = 0; y < image.height; ++y) {
        // FreeImage stores the bottom row first.
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.at(x, y);
            BYTE* out = line + x * image.channels;
            if (image.channels == 1) {
                out[0] = toByte(p[0]);
                continue;
            }
            // The FI_RGBA constants give the byte order FreeImage uses on this platform, which is
            // often blue first.
            out[FI_RGBA_RED] = toByte(p[0]);
            out[FI_RGBA_GREEN] = toByte(p[1]);
            out[FI_RGBA_BLUE] = toByte(p[2]);
            // A 24-bit pixel has no fourth byte; writing one would run into the next pixel.
            if (image.channels == 4) {
                out[FI_RGBA_ALPHA] = toByte(p[3]);
            }
        }
    }
    return bitmap;
}

}  // namespace

std::vector<uint8_t> encodeImage(const Image& image, ImageFormat format) {
    // Checked before toBitmap, which reads three floats for each pixel of a picture that is not
    // grey.
    if (image.channels != 1 && image.channels != 3 && image.channels != 4) {
        throw std::runtime_error("images are written with 1, 3 or 4 channels");
    }
    Bitmap bitmap = toBitmap(image);
    std::unique_ptr<FIMEMORY, MemoryDeleter> memory(FreeImage_OpenMemory());
    const bool jpg = format == ImageFormat::Jpg;
    // 92 is the JPEG quality out of 100. The PNG flag trades file size for speed and loses no
    // detail.
    const bool saved = jpg ? FreeImage_SaveToMemory(FIF_JPEG, bitmap.get(), memory.get(), 92)
                           : FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(),
                                                    PNG_Z_BEST_SPEED);
    if (!saved) {
        throw std::runtime_error("FreeImage could not encode an image");
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
    // The bytes still belong to the memory stream, so they are copied into the vector before the
    // stream closes.
    FreeImage_AcquireMemory(memory.get(), &bytes, &size);
    return std::vector<uint8_t>(bytes, bytes + size);
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one test covers opening as well
    // as writing.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

ImageFormat formatForPath(const std::filesystem::path& path) {
    // The match is exact and in lower case; any other extension gives PNG.
    return path.extension() == ".jpg" ? ImageFormat::Jpg : ImageFormat::Png;
}

void writeImage(const std::filesystem::path& path, const Image& image) {
    writeBytes(path, encodeImage(image, formatForPath(path)));
}

}  // namespace velkor::content
