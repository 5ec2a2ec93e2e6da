#version 450 core
// Samples the sky. The face images are laid out for GL's cube-map convention as they are
// uploaded (bottom picture row first), so the cube's own direction looks them up.

in vec3 direction;

uniform samplerCube skyboxDay;

out vec4 color;

void main() {
    vec3 sky = texture(skyboxDay, direction).rgb;
    // The faces are sRGB, so samples are linear; the window expects encoded colour.
    color = vec4(pow(sky, vec3(1.0 / 2.2)), 1.0);
}
