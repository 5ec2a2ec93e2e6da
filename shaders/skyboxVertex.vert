#version 450 core
// The sky cube around the camera: only the camera's rotation applies, and the cube is pushed
// onto the far plane so the scene always stays in front of it.

layout(location = 0) in vec3 position;

uniform mat4 view;
uniform mat4 projection;

out vec3 direction;

void main() {
    direction = position;
    vec4 clip = projection * vec4(mat3(view) * position, 1.0);
    gl_Position = clip.xyww;
}
