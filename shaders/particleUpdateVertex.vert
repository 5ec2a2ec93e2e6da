#version 450 core
// Particle update: hands each stored particle to the geometry stage, which ages, moves, kills
// and spawns them.

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inVelocity;
layout(location = 2) in vec3 inColor;
layout(location = 3) in float inLifeTime;
layout(location = 4) in float inSize;
layout(location = 5) in float inType;

out StoredParticle {
    vec3 position;
    vec3 velocity;
    vec3 color;
    float lifeTime;
    float size;
    flat int type;
    // Which share of a generation step the generator spawns (it is drawn once a share).
    flat int share;
} particle;

void main() {
    particle.position = inPosition;
    particle.velocity = inVelocity;
    particle.color = inColor;
    particle.lifeTime = inLifeTime;
    particle.size = inSize;
    particle.type = int(round(inType));
    particle.share = gl_InstanceID;
}
