#version 450 core
// One direction of the separable glow blur ("passNr" 1 horizontal, 2 vertical), a Gaussian
// of 7 taps on the quarter-size glow (as wide on screen as 13 taps at half size).

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0, rgba32f) uniform readonly image2D sourceImage;
layout(binding = 1, rgba32f) uniform writeonly image2D targetImage;

uniform int passNr;
// The part of the images that belongs to the current viewport (0: the whole image).
uniform ivec2 regionSize;

// Sigma 1.5, normalised.
const float weights[7] = float[7](0.0366, 0.1113, 0.2167, 0.2707, 0.2167, 0.1113, 0.0366);

void main() {
    ivec2 region = imageSize(sourceImage);
    if (regionSize.x > 0 && regionSize.y > 0) {
        region = min(region, regionSize);
    }
    ivec2 direction = passNr == 2 ? ivec2(0, 1) : ivec2(1, 0);
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < region.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < region.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            vec4 sum = vec4(0.0);
            for (int k = 0; k < 7; ++k) {
                ivec2 tap = texel + direction * (k - 3);
                // Outside the viewport's part there is no glow (not a smeared edge).
                if (all(greaterThanEqual(tap, ivec2(0))) && all(lessThan(tap, region))) {
                    sum += weights[k] * imageLoad(sourceImage, tap);
                }
            }
            imageStore(targetImage, texel, sum);
        }
    }
}
