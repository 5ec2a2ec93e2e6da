#version 450 core
// Screen-space ambient occlusion: a hemisphere of kernel samples around each visible point
// (oriented by its normal and turned by a 4 x 4 pattern that the blur removes) picks nearby
// pixels; the surface points seen there occlude as far as they rise above the point's tangent
// plane. Flat ground therefore never occludes itself, however flat the view across it. At full
// size each output texel is its pixel's, with the whole kernel. The faster form works at half
// size: each texel stands for a 2 x 2 block of the scene, computed at the block's first pixel,
// with a quarter of the kernel, alternating in a 2 x 2 pattern. Each texel keeps its pixel's
// view distance (-1 for the sky) beside the occlusion, for the blur and the upsampling that
// follow to tell surfaces apart.

// One group of 8 x 8 invocations per 32 x 32 texels of the viewport's part of the image it
// writes; each invocation walks that part in strides of the whole dispatch (4 x 4 texels).
layout(local_size_x = 8, local_size_y = 8) in;

uniform sampler2D normalTex;
uniform sampler2D depthTex;
layout(binding = 2, rg32f) uniform writeonly image2D ssaoImage;

layout(std140, binding = 4) uniform SsaoKernel {
    vec4 samples[32];
};

uniform mat4 projection;
// Kernel size as a fraction of the view height at the point's depth, so the effect keeps
// the same size on screen near and far.
uniform float radius;
uniform int nrSamples;
uniform int doSSAO;
// Scene pixels along each axis per output texel (1 or 2), and every how many kernel samples a
// texel takes (1, or 4 in a 2 x 2 pattern).
uniform int shrink;
uniform int kernelShare;

// How dark full occlusion gets.
const float strength = 1.6;
// Rises below this cosine (about 9 degrees) count as flat: depth precision and bumps.
const float minimumRise = 0.15;

// Rotation steps of the 4 x 4 pattern, spread so neighbours differ the most.
const int rotationOrder[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);

float viewZ(float depth) {
    float ndcZ = depth * 2.0 - 1.0;
    return -projection[3][2] / (ndcZ + projection[2][2]);
}

vec3 viewPosition(ivec2 texel, vec2 size, float depth) {
    vec2 ndc = (vec2(texel) + 0.5) / size * 2.0 - 1.0;
    float z = viewZ(depth);
    return vec3(ndc.x * -z / projection[0][0], ndc.y * -z / projection[1][1], z);
}

mat3 sampleBasis(vec3 normal, ivec2 patternTexel) {
    int step = rotationOrder[(patternTexel.x & 3) + 4 * (patternTexel.y & 3)];
    float angle = float(step) * (6.2831853 / 16.0);
    vec3 turn = vec3(cos(angle), sin(angle), 0.0);
    // A turn almost along the normal would give no tangent; use another axis then.
    if (abs(dot(turn, normal)) > 0.99) {
        turn = vec3(0.0, 0.0, 1.0);
    }
    vec3 tangent = normalize(turn - normal * dot(turn, normal));
    return mat3(tangent, cross(normal, tangent), normal);
}

// Every branch below runs for every invocation of a vector on a software rasteriser, unless a
// loop has no turn left for any of them; so the samples are one loop whose count is 0 where
// nothing needs them (the sky, occlusion switched off), and the sample's work is kept small:
// its clip position is the origin's plus the projected, scaled basis applied to the kernel
// vector.
// Occlusion (x) and view distance (y, -1 for the sky) at scene texel `texel`; the rotation
// follows `patternTexel`, the output texel.
vec2 ambientOcclusion(ivec2 texel, ivec2 patternTexel, ivec2 size) {
    vec3 encoded = texelFetch(normalTex, texel, 0).xyz;
    float depth = texelFetch(depthTex, texel, 0).r;
    // Nothing drawn here: the sky is never occluded.
    bool sky = encoded == vec3(0.0) || depth >= 1.0;
    vec3 normal = sky ? vec3(0.0, 0.0, 1.0) : normalize(encoded * 2.0 - 1.0);
    vec3 origin = viewPosition(texel, vec2(size), depth);
    float kernelRadius = radius * 4.0 * (-origin.z) / projection[1][1];
    mat3 basis = sampleBasis(normal, patternTexel);
    vec4 originClip = projection * vec4(origin, 1.0);
    mat3x4 projectedBasis = mat3x4(projection * vec4(basis[0], 0.0), projection * vec4(basis[1], 0.0),
                                   projection * vec4(basis[2], 0.0)) * kernelRadius;
    vec2 viewScale = 1.0 / vec2(projection[0][0], projection[1][1]);
    int count = sky || doSSAO != 1 ? 0 : clamp(nrSamples, 1, 32);
    // With a share of four, every fourth kernel sample, starting at the texel's place in a 2 x 2
    // pattern: the blur that follows averages four texels along each axis and so joins the four
    // quarters, and the occlusion sees the whole kernel for a quarter of the work.
    int share = kernelShare == 4 ? 4 : 1;
    int first = share == 4 ? (patternTexel.x & 1) + 2 * (patternTexel.y & 1) : 0;
    int taken = (count - first + share - 1) / share;
    float occlusion = 0.0;
    for (int i = first; i < count; i += share) {
        vec4 clip = originClip + projectedBasis * samples[i].xyz;
        ivec2 sampleTexel = ivec2((clip.xy / clip.w * 0.5 + 0.5) * vec2(size));
        bool inside = all(greaterThanEqual(sampleTexel, ivec2(0))) && all(lessThan(sampleTexel, size));
        float sampleDepth = texelFetch(depthTex, clamp(sampleTexel, ivec2(0), size - 1), 0).r;
        float z = viewZ(sampleDepth);
        vec2 ndc = (vec2(sampleTexel) + 0.5) / vec2(size) * 2.0 - 1.0;
        vec3 toSurface = vec3(ndc * -z * viewScale, z) - origin;
        float squaredDistance = dot(toSurface, toSurface);
        float inverseDistance = inversesqrt(max(squaredDistance, 1e-8));
        float rise = dot(toSurface, normal) * inverseDistance;
        // Surfaces far from the point (a tank before distant hills) do not darken it.
        float inRange = smoothstep(0.0, 1.0, kernelRadius * inverseDistance);
        bool counts = inside && sampleDepth < 1.0 && squaredDistance >= 1e-8;
        occlusion += counts ? clamp((rise - minimumRise) / (1.0 - minimumRise), 0.0, 1.0) * inRange : 0.0;
    }
    float visibility = clamp(1.0 - strength * occlusion / float(max(taken, 1)), 0.0, 1.0);
    return vec2(taken == 0 ? 1.0 : visibility * visibility, sky ? -1.0 : -origin.z);
}

void main() {
    // The scene textures hold one viewport; each invocation walks the viewport's part of the
    // output in strides of the whole dispatch.
    ivec2 size = textureSize(normalTex, 0);
    int step = shrink == 2 ? 2 : 1;
    ivec2 outputSize = min((size + step - 1) / step, imageSize(ssaoImage));
    ivec2 stride = ivec2(gl_NumWorkGroups.xy * gl_WorkGroupSize.xy);
    for (int y = int(gl_GlobalInvocationID.y); y < outputSize.y; y += stride.y) {
        for (int x = int(gl_GlobalInvocationID.x); x < outputSize.x; x += stride.x) {
            ivec2 texel = ivec2(x, y);
            vec2 result = ambientOcclusion(min(texel * step, size - 1), texel, size);
            imageStore(ssaoImage, texel, vec4(result, 0.0, 0.0));
        }
    }
}
