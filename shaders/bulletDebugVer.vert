#version 450 core
// Physics debug lines: world-space end points with a colour each.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

layout(location = 0) uniform mat4 viewProjection;

out vec3 lineColor;

void main() {
    lineColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
