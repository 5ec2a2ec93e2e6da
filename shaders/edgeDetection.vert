#version 450 core
// The full-screen quad of the composition, on the far plane; hands the position on as texture
// coordinates.

layout(location = 0) in vec3 position;

out vec2 screenUv;

void main() {
    screenUv = position.xy * 0.5 + 0.5;
    gl_Position = vec4(position.xy, 1.0, 1.0);
}
