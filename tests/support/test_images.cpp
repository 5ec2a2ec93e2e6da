/*
 * Allocates a FreeImage bitmap, lets the callback fill each pixel in place, and saves it in the
 * format its file name implies.
 */
#include "tests/support/test_images.h"

#include <FreeImage.h>

namespace velkor::test {

bool writeImage(const std::string& path, int width, int height, int bitsPerPixel, const PixelBytes& pixel) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (bitmap == nullptr) {
        return false;
    }
    if (bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        for (int i = 0; i < 256; ++i) {
            // A grey ramp makes an 8-bit pixel's value its brightness.
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        }
    }
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int row = 0; row < height; ++row) {
        BYTE* line = FreeImage_GetScanLine(bitmap, row);
        for (int column = 0; column < width; ++column) {
            // Row 0 is the bottom row of the image.
            pixel(row, column, line + column * bytesPerPixel);
        }
    }
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    // An unknown extension skips the save and reports failure; the bitmap is released either way.
    const bool saved = format != FIF_UNKNOWN && FreeImage_Save(format, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

}  // namespace velkor::test
