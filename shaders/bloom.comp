#version 450 core
// Bright pass straight to the quarter-size glow: every quarter texel is the mean of its 2 x 2
// half-size texels, each the mean of the parts of its 2 x 2 scene texels that glow, by the glow
// mask in the colour's alpha and by sheer brightness. The same as a half-size bright image
// halved, without writing and reading that image.

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

uniform sampler2D colorTex;
layout(binding = 1, rgba32f) uniform writeonly image2D quarterImage;

// The parts of the images that belong to the current viewport, and the size of the half-size
// glow image: half-size texels beyond it hold no glow.
uniform ivec2 halfRegion;
uniform ivec2 quarterRegion;
uniform ivec2 halfImageSize;

const float brightStart = 0.85;
const float brightStrength = 0.6;

vec3 glow(vec4 scene) {
    float brightness = max(scene.r, max(scene.g, scene.b));
    return scene.rgb * (scene.a + brightStrength * smoothstep(brightStart, 1.0, brightness));
}

// The glow of half-size texel `texel`: the mean of its 2 x 2 scene texels.
vec4 halfTexel(ivec2 texel, ivec2 sceneSize) {
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        ivec2 sceneTexel = min(texel * 2 + ivec2(k & 1, k >> 1), sceneSize - 1);
        sum += glow(texelFetch(colorTex, sceneTexel, 0));
    }
    return vec4(sum * 0.25, 1.0);
}

void main() {
    ivec2 sceneSize = textureSize(colorTex, 0);
    ivec2 lit = min((sceneSize + 1) / 2, halfImageSize);
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < quarterRegion.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < quarterRegion.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            vec4 sum = vec4(0.0);
            for (int k = 0; k < 4; ++k) {
                ivec2 halfTexelPlace = min(texel * 2 + ivec2(k & 1, k >> 1), halfRegion - 1);
                sum += all(lessThan(halfTexelPlace, lit)) ? halfTexel(halfTexelPlace, sceneSize) : vec4(0.0);
            }
            imageStore(quarterImage, texel, sum * 0.25);
        }
    }
}
