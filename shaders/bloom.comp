#version 450 core
// Bright pass at half size: every bloom texel gathers its 2 x 2 scene texels and keeps the
// parts that glow, by the glow mask in the colour's alpha and by sheer brightness.

// The dispatch covers the viewport's half-size glow in tiles of 32 x 32 texels; the 8 x 8
// invocations of a group walk their tile in strides (a software rasteriser pays for every group
// it starts, so fewer, longer groups cost less).
layout(local_size_x = 8, local_size_y = 8) in;

uniform sampler2D colorTex;
layout(binding = 1, rgba32f) uniform writeonly image2D bloomImage;

const float brightStart = 0.85;
const float brightStrength = 0.6;

vec3 glow(vec4 scene) {
    float brightness = max(scene.r, max(scene.g, scene.b));
    return scene.rgb * (scene.a + brightStrength * smoothstep(brightStart, 1.0, brightness));
}

void main() {
    ivec2 sceneSize = textureSize(colorTex, 0);
    ivec2 region = min((sceneSize + 1) / 2, imageSize(bloomImage));
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < region.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < region.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            vec3 sum = vec3(0.0);
            for (int k = 0; k < 4; ++k) {
                ivec2 sceneTexel = min(texel * 2 + ivec2(k & 1, k >> 1), sceneSize - 1);
                sum += glow(texelFetch(colorTex, sceneTexel, 0));
            }
            imageStore(bloomImage, texel, vec4(sum * 0.25, 1.0));
        }
    }
}
