#version 450 core
// The lit scene: per-pixel light from every registered light, normal and bump mapping, the
// sun's filtered shadow and the glow mask. The light manager hands the lights over already
// sorted (an ambient sum, the directional lights, the cone lights with their cosines), so no
// pixel works out what kind a light is. Writes the three scene targets:
//   0 rgb lit colour encoded for display, a glow strength;
//   1 view-space normal * 0.5 + 0.5;
//   2 r drawn (1, or 0.75 when depth of field is switched off), g and b the linear view
//     depth / 500 in two 8-bit parts.
// The ground is drawn by builds of its own with GROUND defined: its normal map holds the bump
// detail already (one texel where the others read four), and it has no glow and no highlight.
// What lies off the full grid (coarse blocks, skirts) is drawn with BELOW_GRID defined as well
// and reads the full grid's normals and heights (below). A software rasteriser runs the code
// behind every branch, so what only one kind of surface needs is left out of the others' builds.
// The parts of the ground the sun's shadow cannot reach this frame are drawn by builds with
// SUNLIT defined as well, which leave the shadow lookup out.

in VertexData {
    vec3 worldPosition;
    vec2 texCoord;
    vec3 normal;
    vec3 tangent;
    float handedness;
    vec4 shadowCoord;
#ifdef BELOW_GRID
    vec3 gridPoint;                   // where this point lies in the ground's grid: x the column,
                                      // y the height, z the row
    flat vec4 shadowCoordPerHeight;   // the shadow coordinate's change per unit of the ground's height
#endif
} fragmentIn;

layout(location = 0) out vec4 colorOut;
layout(location = 1) out vec3 normalOut;
layout(location = 2) out vec3 auxOut;

// The units are set by the models and the light manager; the bindings only give every
// sampler type a unit of its own until then.
layout(binding = 0) uniform sampler2D tex;
layout(binding = 1) uniform sampler2D normalMap;
#ifndef GROUND
layout(binding = 2) uniform sampler2D bloomMap;
layout(binding = 3) uniform sampler2D bumpMap;
#endif
layout(binding = 7) uniform sampler2DShadow shadowMap;
#ifdef BELOW_GRID
// The ground's heights and normals, one texel per grid sample.
layout(binding = 8) uniform sampler2D groundHeights;
layout(binding = 9) uniform sampler2D groundNormals;
#endif

uniform float materialShininess;
uniform vec3 materialSpecularColor;
uniform vec3 cameraPosition;
uniform mat4 view;
// Every registered light; the terms below hold the same lights, sorted.
uniform int numLights;
uniform vec3 ambientLight;
uniform int directionalCount;
uniform vec4 directionalToLight[4];  // xyz towards the light, w 1 for the sun (shadowed)
uniform vec3 directionalColors[4];
uniform int coneCount;
uniform vec4 conePositions[16];      // xyz position, w attenuation
uniform vec4 coneColors[16];         // rgb colour, a cosine of the inner cone
uniform vec4 coneAxes[16];           // xyz unit axis, w cosine of the outer cone
uniform int doShadowing;
uniform int doNormalMapping;
uniform int depthOfField;
#ifdef BELOW_GRID
// The ground's distant blocks are drawn from coarser grids. Each point takes the full grid's
// normal there, so a block is lit alike at every level, and looks itself up in the shadow map
// (which holds the full grid) at the full grid's height, so a coarse surface lying lower never
// shades itself.
uniform mat3 groundNormalMatrix;
#endif

const float depthRange = 500.0;
// Height difference per texel of the bump map, as a slope in tangent space. The normal maps
// already carry the large shapes of the same heights; this adds the fine grain on top. The
// ground's relief picture is made with the same strength.
const float bumpStrength = 1.5;
// Shadow-map depth bias: a constant part and one that grows with the slope towards the sun.
const float shadowBias = 0.0004;
const float shadowSlopeBias = 0.0004;

vec3 geometricNormal() {
#ifdef BELOW_GRID
    vec2 size = vec2(textureSize(groundNormals, 0));
    vec3 n = groundNormalMatrix * texture(groundNormals, (fragmentIn.gridPoint.xz + 0.5) / size).xyz;
#else
    vec3 n = fragmentIn.normal;
#endif
    return dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
}

#ifndef GROUND
// Bump detail: the height's slope across one texel tilts the tangent-space normal.
vec2 bumpSlope(vec2 uv) {
    vec2 texel = 1.0 / max(vec2(textureSize(bumpMap, 0)), vec2(1.0));
    float height = texture(bumpMap, uv).r;
    float heightS = texture(bumpMap, uv + vec2(texel.x, 0.0)).r;
    float heightT = texture(bumpMap, uv + vec2(0.0, texel.y)).r;
    return bumpStrength * vec2(heightS - height, heightT - height);
}
#endif

// The normal map (tangent space, green towards growing t) plus bump detail, in the frame of
// the tangent and bitangent sums. Surfaces without a texture direction keep their normal.
vec3 shadingNormal(vec3 n, vec2 uv) {
    if (doNormalMapping == 0) {
        return n;
    }
    vec3 t = fragmentIn.tangent - n * dot(n, fragmentIn.tangent);
    if (dot(t, t) < 1e-12) {
        return n;
    }
    t = normalize(t);
    vec3 b = cross(n, t);
    // Mirrored texture coordinates flip the bitangent.
    if (fragmentIn.handedness < 0.0) {
        b = -b;
    }
    vec3 mapped = texture(normalMap, uv).rgb;
    // A material without a normal map reads black here: the surface stays flat.
    vec3 tangentNormal = dot(mapped, mapped) > 0.0 ? mapped * 2.0 - 1.0 : vec3(0.0, 0.0, 1.0);
#ifndef GROUND
    tangentNormal.xy -= bumpSlope(uv);
#endif
    return normalize(mat3(t, b, n) * tangentNormal);
}

#ifdef BELOW_GRID
// How far the full grid's surface lies above this point, in the ground's height units. The grid
// splits each cell along the diagonal from its first sample to the opposite one.
float heightBelowGrid() {
    vec3 grid = fragmentIn.gridPoint;
    vec2 size = vec2(textureSize(groundHeights, 0));
    vec2 cell = clamp(floor(grid.xz), vec2(0.0), max(size - 2.0, vec2(0.0)));
    vec2 f = clamp(grid.xz - cell, 0.0, 1.0);
    // x: (0, 1), y: (1, 1), z: (1, 0), w: (0, 0) cells across and down from the cell's first sample.
    vec4 h = textureGather(groundHeights, (cell + 1.0) / size);
    float height = f.x >= f.y ? h.w + f.x * (h.z - h.w) + f.y * (h.y - h.z)
                              : h.w + f.y * (h.x - h.w) + f.x * (h.y - h.x);
    return height - grid.y;
}
#endif

// Share of the sun reaching this point: 3 x 3 comparisons around it, one texel apart.
float sunVisibility(vec3 n, vec3 toLight) {
    vec4 shadowCoord = fragmentIn.shadowCoord;
#ifdef BELOW_GRID
    shadowCoord += fragmentIn.shadowCoordPerHeight * heightBelowGrid();
#endif
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (any(lessThan(coord, vec3(0.0))) || any(greaterThan(coord, vec3(1.0)))) {
        return 1.0;
    }
    float cosine = clamp(dot(n, toLight), 0.05, 1.0);
    float slope = sqrt(1.0 - cosine * cosine) / cosine;
    float reference = coord.z - shadowBias - shadowSlopeBias * min(slope, 4.0);
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            lit += texture(shadowMap, vec3(coord.xy + vec2(x, y) * texel, reference));
        }
    }
    return lit / 9.0;
}

// Blinn-Phong. The game's shininess values are tiny (0.1 tanks, 0.01 items, 0 ground): they
// set a broad, faint highlight on tanks and next to none elsewhere; the ground has none.
vec3 reflected(vec3 color, vec3 toLight, vec3 n, vec3 toEye, vec3 albedo) {
    float diffuse = max(dot(n, toLight), 0.0);
#ifdef GROUND
    return color * albedo * diffuse;
#else
    if (diffuse == 0.0) {
        return vec3(0.0);
    }
    float exponent = 16.0 + 400.0 * materialShininess;
    float strength = clamp(3.0 * materialShininess, 0.0, 1.0);
    float highlight = strength * pow(max(dot(n, normalize(toLight + toEye)), 0.0), exponent);
    return color * (albedo * diffuse + materialSpecularColor * highlight);
#endif
}

// The directional lights at this point. Only the sun is shadowed; when there is one it is the
// first. Its shadow is looked up ahead of the loop: a software rasteriser runs every branch of
// a loop for every turn, so a lookup inside it would filter the shadow map once per light.
vec3 directionalLight(vec3 n, vec3 toEye, vec3 albedo) {
#ifdef SUNLIT
    float sunShare = 1.0;
#else
    bool shadowed = directionalCount > 0 && directionalToLight[0].w != 0.0 && doShadowing != 0;
    float sunShare = shadowed ? sunVisibility(n, directionalToLight[0].xyz) : 1.0;
#endif
    vec3 light = vec3(0.0);
    for (int i = 0; i < directionalCount; ++i) {
        float share = i == 0 ? sunShare : 1.0;
        light += share * reflected(directionalColors[i], directionalToLight[i].xyz, n, toEye, albedo);
    }
    return light;
}

// Cone lights (the headlights): falling off with distance, full inside the inner cone, none
// outside the outer one; a light without a cone shines all round.
vec3 coneLight(vec3 n, vec3 toEye, vec3 albedo) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < coneCount && i < numLights; ++i) {
        vec3 toLight = conePositions[i].xyz - fragmentIn.worldPosition;
        float distance = length(toLight);
        toLight = distance > 0.0 ? toLight / distance : n;
        float falloff = 1.0 / (1.0 + conePositions[i].w * distance * distance);
        float cone = smoothstep(coneAxes[i].w, coneColors[i].a, dot(-toLight, coneAxes[i].xyz));
        light += falloff * cone * reflected(coneColors[i].rgb, toLight, n, toEye, albedo);
    }
    return light;
}

// Linear light, with the highlights above 0.8 rolled off towards 1 instead of clipped.
vec3 rollOff(vec3 color) {
    vec3 over = max(color - 0.8, 0.0);
    return min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

void main() {
    vec2 uv = fragmentIn.texCoord;
    vec3 albedo = texture(tex, uv).rgb;
    vec3 n = shadingNormal(geometricNormal(), uv);
    vec3 toEye = cameraPosition - fragmentIn.worldPosition;
    toEye = dot(toEye, toEye) > 0.0 ? normalize(toEye) : n;

    vec3 light = directionalLight(n, toEye, albedo) + coneLight(n, toEye, albedo);
    vec3 linearColor = rollOff(albedo * ambientLight + light);
#ifdef GROUND
    float glow = 0.0;
#else
    vec3 glowMask = texture(bloomMap, uv).rgb;
    float glow = max(glowMask.r, max(glowMask.g, glowMask.b));
#endif
    colorOut = vec4(pow(linearColor, vec3(1.0 / 2.2)), glow);

    normalOut = normalize(mat3(view) * n) * 0.5 + 0.5;

    float depth = clamp(1.0 / (gl_FragCoord.w * depthRange), 0.0, 1.0);
    float drawn = depthOfField != 0 ? 1.0 : 0.75;
    auxOut = vec3(drawn, floor(depth * 255.0) / 255.0, fract(depth * 255.0));
}
