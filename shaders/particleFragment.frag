#version 450 core
// Particle drawing: the sprite gives the outline, the particle its colour. Hot particles glow
// white at the core and deepen to their colour towards a faint rim; smoke is a thin, soft puff,
// lit a little by the sky so that fresh soot reads as dark grey rather than a hole.

in vec2 texCoord;
flat in vec3 hotColor;
flat in vec3 smokeColor;
flat in float heat;
flat in float fade;

uniform sampler2D uiTexture;
// How dense a puff of smoke is at its core (the faster picture draws fewer, denser puffs).
uniform float smokeDensity;

layout(location = 0) out vec4 fragColor;

void main() {
    float r = length(texCoord * 2.0 - 1.0);
    // Outside the disc both the glow and the puff are nothing: the quad's corners are left out
    // before any work is spent on them.
    if (r >= 1.0) {
        discard;
    }
    vec4 texel = texture(uiTexture, texCoord);
    // Alpha and brightness only: the sprite's red and blue may come exchanged.
    float outline = texel.a * dot(texel.rgb, vec3(1.0 / 3.0));

    float glow = outline * pow(max(1.0 - r, 0.0), 1.2);
    vec3 hotCore = mix(hotColor, vec3(1.0), smoothstep(0.45, 0.9, glow));
    float hotAlpha = min(glow * 1.3, 1.0);

    // A shot's smoke is a few thousand puffs, each a twentieth dense at its core. A software
    // rasteriser pays for every puff it draws, hidden or faint, so the faster picture makes it of
    // a quarter of the puffs, each four times as dense: together they cover about the same.
    float puff = outline * (1.0 - smoothstep(0.1, 1.0, r));
    float smokeAlpha = puff * smokeDensity;

    float alpha = mix(smokeAlpha, hotAlpha, heat) * fade;
    if (alpha < 0.004) {
        discard;
    }
    fragColor = vec4(mix(smokeColor, hotCore, heat), alpha);
}
