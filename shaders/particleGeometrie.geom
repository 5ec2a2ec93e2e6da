#version 450 core
// Particle drawing: a camera-facing quad of the particle's size, spanned by quad1 and quad2.
// The generator (type 0) is not drawn.
// Bright particles (flash, sparks, fire) are hot: they burn out in the last quarter second of
// their life, shrinking as they go. Dim ones (smoke) thin out over their last seconds.

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in DrawnParticle {
    vec3 color;
    float lifeTime;
    float size;
    flat int type;
} particle[];

uniform struct Matrices {
    mat4 proj;
    mat4 view;
} matrices;
uniform vec3 quad1;
uniform vec3 quad2;

out vec2 texCoord;
// The same over the whole quad, worked out once here rather than for every pixel: the colour of
// a hot particle's body and of smoke, heat (1 for a hot particle, 0 for smoke) and fade (1 while
// the particle is in full view, down to 0 as it dies).
flat out vec3 hotColor;
flat out vec3 smokeColor;
flat out float heat;
flat out float fade;

void main() {
    if (particle[0].type == 0 || particle[0].lifeTime <= 0.0) {
        return;
    }
    vec3 color = particle[0].color;
    float hot = smoothstep(0.75, 0.95, max(max(color.r, color.g), color.b));
    float fading = clamp(particle[0].lifeTime / mix(2.5, 0.25, hot), 0.0, 1.0);
    float halfSize = 0.5 * particle[0].size * mix(1.0, mix(0.3, 1.0, fading), hot);
    mat4 viewProjection = matrices.proj * matrices.view;
    // Outputs are undefined after each EmitVertex, so the corners hand the same values on again.
    vec3 hotBody = pow(color, vec3(2.5));
    vec3 smoke = mix(color, vec3(0.6), 0.4);
    vec3 center = gl_in[0].gl_Position.xyz;
    const vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        vec3 corner = center + (quad1 * corners[i].x + quad2 * corners[i].y) * halfSize;
        gl_Position = viewProjection * vec4(corner, 1.0);
        texCoord = corners[i] * 0.5 + 0.5;
        hotColor = hotBody;
        smokeColor = smoke;
        heat = hot;
        fade = fading;
        EmitVertex();
    }
    EndPrimitive();
}
