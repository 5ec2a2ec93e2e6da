#version 450 core
// One direction of the separable occlusion blur ("passNr" 1 horizontal, 2 vertical) on the
// half-size occlusion image. The five weights cancel the 4 x 4 rotation pattern of the
// occlusion pass exactly; taps on another surface (a view distance more than a tenth away, or
// sky against ground) are left out, so a tank's occlusion does not bleed onto the hills behind
// it. The view distance in the second channel is passed on unchanged.

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0, rg32f) uniform readonly image2D sourceImage;
layout(binding = 1, rg32f) uniform writeonly image2D targetImage;

uniform int passNr;
// The part of the images that belongs to the current viewport (0: the whole image).
uniform ivec2 regionSize;

const float weights[5] = float[5](0.125, 0.25, 0.25, 0.25, 0.125);
const float sameSurface = 0.1;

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
            float distance = imageLoad(sourceImage, texel).g;
            float sum = 0.0;
            float weightSum = 0.0;
            for (int k = 0; k < 5; ++k) {
                ivec2 tap = clamp(texel + direction * (k - 2), ivec2(0), region - 1);
                vec2 value = imageLoad(sourceImage, tap).rg;
                bool same = distance < 0.0 ? value.g < 0.0 : abs(value.g - distance) <= sameSurface * distance;
                float weight = same ? weights[k] : 0.0;
                sum += weight * value.r;
                weightSum += weight;
            }
            imageStore(targetImage, texel, vec4(sum / weightSum, distance, 0.0, 0.0));
        }
    }
}
