#version 450 core
// An overlay rectangle hung half a unit in front of its camera. Written text also brings a
// colour with each corner.

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 tint;

layout(location = 0) uniform mat4 model;
uniform mat4 view_proj;

out vec2 uv;
flat out vec4 vertexTint;

void main() {
    uv = texCoord;
    vertexTint = tint;
    gl_Position = view_proj * model * vec4(position, 1.0);
}
