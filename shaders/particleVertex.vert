#version 450 core
// Particle drawing: the stored particle goes to the geometry stage, which spans its quad.

layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec3 inColor;
layout(location = 3) in float inLifeTime;
layout(location = 4) in float inSize;
layout(location = 5) in float inType;

out DrawnParticle {
    vec3 color;
    float lifeTime;
    float size;
    flat int type;
} particle;

void main() {
    gl_Position = vec4(inPosition, 1.0);
    particle.color = inColor;
    particle.lifeTime = inLifeTime;
    particle.size = inSize;
    particle.type = int(round(inType));
}
