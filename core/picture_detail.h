#pragma once
// The passes that have a faster form which changes what a player sees: the full picture draws
// each the slow way; the faster form is for the quality levels that trade picture for speed.

namespace velkor {

struct PictureDetail {
    // Puffs of a shot's muzzle smoke every hundredth of a second, and how dense each is at its
    // core: fewer, denser puffs cover about the same, and the rasteriser pays for every puff.
    int smokePuffs = 70;
    float smokeDensity = 0.05f;
    // The ambient occlusion is computed once for every `ssaoShrink` x `ssaoShrink` scene pixels,
    // each texel takes every `ssaoKernelShare`-th kernel sample (1, or 4 in a 2 x 2 pattern
    // the blur joins), and it is blurred `ssaoBlurRounds` times each way.
    int ssaoShrink = 1;
    int ssaoKernelShare = 1;
    int ssaoBlurRounds = 2;
    // Normal pictures compressed in 4 x 4 blocks (BC1), which blurs their fine relief.
    bool compressedNormalPictures = false;
    // The largest height error of a ground block drawn at a coarser level, in pixels.
    float groundPixelError = 1.0f;
    // The software rasteriser's cheaper texture filtering (see app/software_filtering.h).
    bool cheapTextureFiltering = false;

    bool operator==(const PictureDetail&) const = default;
};

// Every pass as it was designed.
inline constexpr PictureDetail fullPicture{};

// Every faster form: the smoke from a quarter of the puffs, the occlusion at half size from a
// quarter of the kernel with one blur round, compressed normal pictures, the ground within two
// pixels, cheap filtering.
inline constexpr PictureDetail fasterPicture{17, 0.2f, 2, 4, 1, true, 2.0f, true};

}  // namespace velkor
