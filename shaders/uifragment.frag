#version 450 core
// Overlay images are blended with their alpha; written text is tinted by its colour.

in vec2 uv;
flat in vec4 vertexTint;

uniform sampler2D uiTexture;
// On only while text is drawn: the images leave their pictures as they are.
uniform bool uiVertexTint = false;

out vec4 color;

void main() {
    vec4 texel = texture(uiTexture, uv);
    color = uiVertexTint ? texel * vertexTint : texel;
    // Fully clear parts leave the depth alone, so an overlay drawn later behind this one's
    // empty corners still shows.
    if (color.a < 0.01) {
        discard;
    }
}
