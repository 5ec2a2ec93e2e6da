#version 450 core
// Particle drawing: the sprite gives the shape, the particle its colour.
// Bright particles (flashes, sparks, fire) glow with a white-hot core and vanish quickly at the
// end of their life; dim ones (smoke) are thin and fade out slowly.

in vec2 texCoord;
in vec3 particleColor;
in float lifeLeft;

uniform sampler2D uiTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 texel = texture(uiTexture, texCoord);
    // Alpha and brightness only: the sprite's red and blue may come exchanged.
    float shape = texel.a * dot(texel.rgb, vec3(1.0 / 3.0));
    float brightest = max(max(particleColor.r, particleColor.g), particleColor.b);
    float heat = smoothstep(0.8, 0.95, brightest);
    float fadeTime = mix(2.5, 0.2, heat);
    float fade = clamp(lifeLeft / fadeTime, 0.0, 1.0);
    vec3 color = mix(particleColor, vec3(1.0), heat * shape * shape * 0.8);
    float opacity = mix(0.2, 1.0, heat);
    float alpha = shape * opacity * fade;
    if (alpha < 0.004) {
        discard;
    }
    fragColor = vec4(color, alpha);
}
