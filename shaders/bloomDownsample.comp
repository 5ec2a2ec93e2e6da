#version 450 core
// The glow at a quarter of the window size: each texel the mean of its 2 x 2 half-size texels.
// Blurring there costs a fraction of blurring the half-size image, and the glow is smooth
// enough not to miss the detail.

// One group per 32 x 32 window pixels; 8 x 8 invocations a group cover a quarter-size image of
// the whole window exactly.
layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0, rgba32f) uniform readonly image2D halfImage;
layout(binding = 1, rgba32f) uniform writeonly image2D quarterImage;

// The parts of the images that belong to the current viewport.
uniform ivec2 halfRegion;
uniform ivec2 quarterRegion;

void main() {
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < quarterRegion.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < quarterRegion.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            vec4 sum = vec4(0.0);
            for (int k = 0; k < 4; ++k) {
                ivec2 source = min(texel * 2 + ivec2(k & 1, k >> 1), halfRegion - 1);
                sum += imageLoad(halfImage, source);
            }
            imageStore(quarterImage, texel, sum * 0.25);
        }
    }
}
