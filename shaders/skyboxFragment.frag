#version 450 core
// Samples the sky. The faces were uploaded bottom row first, which turns each face upside
// down against the cube-map convention, so the lookup flips every face back.

in vec3 direction;

uniform samplerCube skyboxDay;

out vec4 color;

vec3 flippedFaceDirection(vec3 d) {
    vec3 a = abs(d);
    // Side faces run their rows along -y, the top and bottom faces along z.
    if (a.y >= a.x && a.y >= a.z) {
        return vec3(d.x, d.y, -d.z);
    }
    return vec3(d.x, -d.y, d.z);
}

void main() {
    vec3 sky = texture(skyboxDay, flippedFaceDirection(direction)).rgb;
    // The faces are sRGB, so samples are linear; the window expects encoded colour.
    color = vec4(pow(sky, vec3(1.0 / 2.2)), 1.0);
}
