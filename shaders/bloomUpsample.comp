#version 450 core
// The blurred quarter-size glow brought back to the half-size bloom image, interpolated
// bilinearly between the four nearest texels; outside the viewport's part there is no glow.

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0, rgba32f) uniform readonly image2D quarterImage;
layout(binding = 1, rgba8) uniform writeonly image2D halfImage;

// The parts of the images that belong to the current viewport.
uniform ivec2 halfRegion;
uniform ivec2 quarterRegion;

vec4 quarterTexel(ivec2 texel) {
    bool inside = all(greaterThanEqual(texel, ivec2(0))) && all(lessThan(texel, quarterRegion));
    return inside ? imageLoad(quarterImage, texel) : vec4(0.0);
}

void main() {
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < halfRegion.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < halfRegion.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            // The half-size texel's centre in quarter-size texel units, from their centres.
            vec2 position = (vec2(texel) + 0.5) * 0.5 - 0.5;
            ivec2 base = ivec2(floor(position));
            vec2 fraction = position - vec2(base);
            vec4 bottom = mix(quarterTexel(base), quarterTexel(base + ivec2(1, 0)), fraction.x);
            vec4 top = mix(quarterTexel(base + ivec2(0, 1)), quarterTexel(base + ivec2(1, 1)), fraction.x);
            imageStore(halfImage, texel, mix(bottom, top, fraction.y));
        }
    }
}
