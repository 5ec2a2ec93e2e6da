#version 450 core
// Brings the blurred half-size occlusion to every pixel of the viewport: the four nearest
// half-size texels, weighted bilinearly and by how close their view distance is to this
// pixel's, so occlusion stays on the surface it was computed for and edges stay sharp.

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

uniform sampler2D depthTex;
layout(binding = 0, rg32f) uniform readonly image2D halfImage;
layout(binding = 1, r32f) uniform writeonly image2D ssaoImage;

uniform mat4 projection;

// Relative distance differences below this count as the same surface, above the far limit
// as another one.
const float sameSurface = 0.02;
const float otherSurface = 0.1;

float viewDistance(float depth) {
    float ndcZ = depth * 2.0 - 1.0;
    return projection[3][2] / (ndcZ + projection[2][2]);
}

float upsampled(ivec2 texel, ivec2 halfSize) {
    float depth = texelFetch(depthTex, texel, 0).r;
    if (depth >= 1.0) {
        return 1.0;
    }
    float distance = viewDistance(depth);
    // Half-size texel h was computed at scene pixel 2h.
    vec2 position = vec2(texel) * 0.5;
    ivec2 base = ivec2(floor(position));
    vec2 fraction = position - vec2(base);
    float sum = 0.0;
    float weightSum = 0.0;
    for (int corner = 0; corner < 4; ++corner) {
        ivec2 offset = ivec2(corner & 1, corner >> 1);
        vec2 value = imageLoad(halfImage, min(base + offset, halfSize - 1)).rg;
        vec2 axes = mix(1.0 - fraction, fraction, vec2(offset));
        float difference = value.g < 0.0 ? 1.0 : abs(value.g - distance) / distance;
        float weight = (axes.x * axes.y + 1e-3) * (1.0 - smoothstep(sameSurface, otherSurface, difference) + 1e-3);
        sum += weight * value.r;
        weightSum += weight;
    }
    return sum / weightSum;
}

void main() {
    ivec2 size = textureSize(depthTex, 0);
    ivec2 halfSize = min((size + 1) / 2, imageSize(halfImage));
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < size.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < size.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            imageStore(ssaoImage, texel, vec4(upsampled(texel, halfSize)));
        }
    }
}
