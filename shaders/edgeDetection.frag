#version 450 core
// The composition of one viewport: scene colour times ambient occlusion, plus glow, with
// depth of field and edge outlines, each switched by its uniform. The occlusion comes at full
// or half size and is brought to the pixel here. The scene colour is already
// encoded for display. Built with WITHOUT_EDGE_OUTLINES it has no outline code, for the
// viewports composed while outlines are switched off.

in vec2 screenUv;

layout(location = 1) uniform sampler2D colorTex;
layout(location = 2) uniform sampler2D normalTex;
layout(location = 3) uniform sampler2D auxTex;
// The blurred occlusion (r) and the view distance it was computed at (g, -1 for the sky).
layout(location = 4) uniform sampler2D ssaoTex;
layout(location = 5) uniform sampler2D bloomTex;
layout(location = 6) uniform ivec2 viewportSize;
layout(location = 7) uniform sampler2D depthTex;
// The projection's terms that turn a depth-buffer value into a view distance: [3][2] and [2][2].
layout(location = 8) uniform vec2 depthToDistance;
layout(location = 9) uniform int ssao;
// Scene pixels along each axis per occlusion texel: 1 (full size) or 2 (half size).
layout(location = 10) uniform int ssaoShrink;

uniform int edgeDetection;
uniform int depthOfField;

out vec4 fragColor;

// The third scene texture holds in red 1 where the scene was drawn (0.75 when the lit program
// has depth of field switched off) and the linear view depth / 500 in green (high part) and
// blue (low part).
const float depthRange = 500.0;
// Sharp between these distances, fully blurred beyond the far and before the near limit.
const float farBlurStart = 70.0;
const float farBlurFull = 300.0;
const float nearBlurFull = 1.0;
const float nearBlurStart = 4.0;
const int blurTaps = 16;

ivec2 clampToViewport(ivec2 texel) { return clamp(texel, ivec2(0), viewportSize - 1); }

bool drawnAt(ivec2 texel) { return texelFetch(auxTex, texel, 0).r > 0.5; }

bool focusBlurAt(ivec2 texel) { return depthOfField == 1 && texelFetch(auxTex, texel, 0).r > 0.875; }

float linearDepth(ivec2 texel) {
    vec3 aux = texelFetch(auxTex, texel, 0).rgb;
    return (aux.g + aux.b / 255.0) * depthRange;
}

float blurAmount(float depth) {
    float far = smoothstep(farBlurStart, farBlurFull, depth);
    float near = 1.0 - smoothstep(nearBlurFull, nearBlurStart, depth);
    return max(far, near);
}

// A disc of taps along a golden-angle spiral. Taps on nothing are left out (they would pull
// black into the horizon) and sharp taps count little, so the tank keeps its outline in front
// of blurred hills.
vec3 depthOfFieldColor(ivec2 texel, vec3 sharp) {
    float amount = blurAmount(linearDepth(texel));
    // About 5 pixels in a 768-pixel-high view, never less than 2.
    float radius = amount * max(float(viewportSize.y) / 150.0, 2.0);
    if (radius < 0.5) {
        return sharp;
    }
    vec3 sum = sharp;
    float weightSum = 1.0;
    for (int i = 0; i < blurTaps; ++i) {
        float angle = float(i) * 2.3999632;
        float distance = sqrt((float(i) + 0.5) / float(blurTaps)) * radius;
        ivec2 tap = clampToViewport(texel + ivec2(round(vec2(cos(angle), sin(angle)) * distance)));
        if (!drawnAt(tap)) {
            continue;
        }
        float weight = max(blurAmount(linearDepth(tap)), 0.05);
        sum += texelFetch(colorTex, tap, 0).rgb * weight;
        weightSum += weight;
    }
    return sum / weightSum;
}

#ifndef WITHOUT_EDGE_OUTLINES
// Sobel over depth (relative to the depth here) and over normals; 0 inside flat areas.
float edgeStrength(ivec2 texel) {
    float depths[9];
    vec3 normals[9];
    for (int i = 0; i < 9; ++i) {
        ivec2 tap = clampToViewport(texel + ivec2(i % 3 - 1, i / 3 - 1));
        depths[i] = linearDepth(tap);
        normals[i] = texelFetch(normalTex, tap, 0).xyz * 2.0 - 1.0;
    }
    float gx = (depths[2] + 2.0 * depths[5] + depths[8]) - (depths[0] + 2.0 * depths[3] + depths[6]);
    float gy = (depths[6] + 2.0 * depths[7] + depths[8]) - (depths[0] + 2.0 * depths[1] + depths[2]);
    float depthEdge = length(vec2(gx, gy)) / max(depths[4], 0.5);
    vec3 nx = (normals[2] + 2.0 * normals[5] + normals[8]) - (normals[0] + 2.0 * normals[3] + normals[6]);
    vec3 ny = (normals[6] + 2.0 * normals[7] + normals[8]) - (normals[0] + 2.0 * normals[1] + normals[2]);
    float normalEdge = length(nx) + length(ny);
    return clamp(smoothstep(0.2, 0.6, depthEdge) + smoothstep(1.0, 2.5, normalEdge), 0.0, 1.0);
}
#endif

// Relative distance differences below this count as the same surface, above the far limit
// as another one.
const float sameSurface = 0.02;
const float otherSurface = 0.1;

// At full size the pixel's own texel; at half size the four nearest texels, weighted bilinearly
// and by how close their view distance is to this pixel's, so occlusion stays on the surface it
// was computed for and edges stay sharp.
float ambientOcclusion(ivec2 texel) {
    float depth = texelFetch(depthTex, texel, 0).r;
    if (ssao == 0 || depth >= 1.0) {
        return 1.0;
    }
    if (ssaoShrink == 1) {
        return texelFetch(ssaoTex, texel, 0).r;
    }
    float distance = depthToDistance.x / (depth * 2.0 - 1.0 + depthToDistance.y);
    ivec2 halfSize = min((textureSize(depthTex, 0) + 1) / 2, textureSize(ssaoTex, 0));
    // Half-size texel h was computed at scene pixel 2h.
    vec2 position = vec2(texel) * 0.5;
    ivec2 base = ivec2(floor(position));
    vec2 fraction = position - vec2(base);
    float sum = 0.0;
    float weightSum = 0.0;
    for (int corner = 0; corner < 4; ++corner) {
        ivec2 offset = ivec2(corner & 1, corner >> 1);
        vec2 value = texelFetch(ssaoTex, min(base + offset, halfSize - 1), 0).rg;
        vec2 axes = mix(1.0 - fraction, fraction, vec2(offset));
        float difference = value.g < 0.0 ? 1.0 : abs(value.g - distance) / distance;
        float weight = (axes.x * axes.y + 1e-3) * (1.0 - smoothstep(sameSurface, otherSurface, difference) + 1e-3);
        sum += weight * value.r;
        weightSum += weight;
    }
    return sum / weightSum;
}

vec3 bloom(ivec2 texel) {
    vec2 size = vec2(textureSize(bloomTex, 0));
    vec2 position = (vec2(texel) + 0.5) * 0.5;
    if (any(greaterThanEqual(position, size))) {
        return vec3(0.0);
    }
    return textureLod(bloomTex, position / size, 0.0).rgb;
}

void main() {
    ivec2 texel = clampToViewport(ivec2(screenUv * vec2(viewportSize)));
    if (!drawnAt(texel)) {
        // The sky is drawn here later.
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec3 color = texelFetch(colorTex, texel, 0).rgb;
    if (focusBlurAt(texel)) {
        color = depthOfFieldColor(texel, color);
    }
    color *= ambientOcclusion(texel);
#ifndef WITHOUT_EDGE_OUTLINES
    if (edgeDetection == 1) {
        color *= 1.0 - 0.85 * edgeStrength(texel);
    }
#endif
    color += bloom(texel);
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
