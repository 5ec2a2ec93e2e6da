#version 450 core
// The lit scene: world-space surface data for per-pixel lighting, and the sun's shadow-map
// coordinate.

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec3 tangent;
layout(location = 4) in vec3 bitangent;

uniform mat4 model;
// Repeated parts drawn in one call take their model matrix per instance instead.
uniform int instanced;
layout(location = 5) in mat4 instanceModel;
uniform mat4 view_proj;
uniform mat4 view;
// Bias x the sun's light space: world position to shadow-map texture coordinates and depth.
uniform mat4 depthVP;
#ifdef BELOW_GRID
// The ground's distant blocks (see the lit fragment shader).
uniform mat4 gridFromWorld;  // world position to (column, height, row) in the ground's grid
uniform vec3 groundUp;       // the ground's height axis in world space
#endif

// How far a surface point is pushed along its normal before it looks itself up in the shadow
// map (about two shadow texels), so lit faces do not shadow themselves in stripes.
const float shadowNormalOffset = 0.15;

out VertexData {
    vec3 worldPosition;
    vec2 texCoord;
    vec3 normal;
    vec3 tangent;
    float handedness;
    vec4 shadowCoord;
#ifdef BELOW_GRID
    vec3 gridPoint;
    flat vec4 shadowCoordPerHeight;
#endif
} vertexOut;

void main() {
    mat4 placement = instanced != 0 ? instanceModel : model;
    vec4 world = placement * vec4(position, 1.0);
    mat3 normalMatrix = transpose(inverse(mat3(placement)));
    vec3 worldNormal = normalMatrix * normal;
    vec3 offsetDirection = dot(worldNormal, worldNormal) > 0.0 ? normalize(worldNormal) : vec3(0.0);

    vertexOut.worldPosition = world.xyz;
    vertexOut.texCoord = texCoord;
    vertexOut.normal = worldNormal;
    // The sums are not normalised on the CPU; the fragment shader builds the frame from them.
    vertexOut.tangent = mat3(placement) * tangent;
    // Mirrored texture coordinates: the bitangent sum points against cross(normal, tangent).
    vertexOut.handedness = dot(cross(worldNormal, vertexOut.tangent), mat3(placement) * bitangent) < 0.0 ? -1.0 : 1.0;
    vertexOut.shadowCoord = depthVP * vec4(world.xyz + offsetDirection * shadowNormalOffset, 1.0);
    gl_Position = view_proj * world;
#ifdef BELOW_GRID
    // The grid point follows the position linearly and the shadow coordinate's change per unit
    // of height is the same everywhere: both are worked out per vertex instead of per pixel.
    vertexOut.gridPoint = (gridFromWorld * world).xyz;
    vertexOut.shadowCoordPerHeight = depthVP * vec4(groundUp, 0.0);
#endif
}
