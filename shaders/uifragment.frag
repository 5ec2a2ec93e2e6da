#version 450 core
// Overlay images are blended with their alpha.

in vec2 uv;

uniform sampler2D uiTexture;

out vec4 color;

void main() {
    color = texture(uiTexture, uv);
    // Fully clear parts leave the depth alone, so an overlay drawn later behind this one's
    // empty corners still shows.
    if (color.a < 0.01) {
        discard;
    }
}
