#version 450 core
// Particle update, written back by transform feedback.
// Type 0 is the generator: it always survives and, on a generation step, spawns numToGenerate
// particles in the cone of angleOpen around direction. Type 1 particles age by timePassed, slow
// down by slowdownFactor, are pushed by gravityVector, change colour by colorChange, spread out
// as they go, and die when their life (the time they have left) runs out.

// One primitive could not emit a whole generation step: the program draws the generator once
// for every 31 new particles (as instances) and each instance spawns its share; the first one
// also keeps the generator. Every other particle comes in a draw of its own.
layout(points) in;
layout(points, max_vertices = 32) out;

// The particle system's draw counts on this share size.
const int spawnsPerShare = 31;
// Hot gas and smoke spread out: quad size grows this much a second.
const float growthPerSecond = 0.25;

in StoredParticle {
    vec3 position;
    vec3 velocity;
    vec3 color;
    float lifeTime;
    float size;
    flat int type;
    flat int share;
} particle[];

out vec3 positionOut;
out vec3 velocityOut;
out vec3 colorOut;
out float lifeTimeOut;
out float sizeOut;
flat out int typeOut;

uniform float timePassed;
uniform vec3 position;
uniform vec3 direction;
uniform float angleOpen;
uniform float minVelocity;
uniform float maxVelocity;
uniform float slowdownFactor;
uniform vec3 startColor;
uniform vec3 colorChange;
uniform vec3 gravityVector;
uniform float lifeMin;
uniform float lifeRange;
uniform float size;
uniform int numToGenerate;
uniform vec3 randomSeed;

void emitParticle(vec3 p, vec3 v, vec3 c, float life, float s, int type) {
    positionOut = p;
    velocityOut = v;
    colorOut = c;
    lifeTimeOut = life;
    sizeOut = s;
    typeOut = type;
    EmitVertex();
    EndPrimitive();
}

// PCG hash: a well-mixed 32-bit value from any other.
uint hash(uint v) {
    uint state = v * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

float random01(inout uint state) {
    state = hash(state);
    return float(state) * (1.0 / 4294967296.0);
}

// A direction spread evenly over the cap of half-angle `angle` around `axis`.
vec3 coneDirection(vec3 axis, float angle, inout uint state) {
    if (dot(axis, axis) < 1e-8) {
        axis = vec3(0.0, 1.0, 0.0);
    }
    axis = normalize(axis);
    float cosTheta = mix(cos(angle), 1.0, random01(state));
    float sinTheta = sqrt(max(0.0, 1.0 - cosTheta * cosTheta));
    float phi = 6.28318531 * random01(state);
    vec3 helper = abs(axis.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 side = normalize(cross(helper, axis));
    vec3 other = cross(axis, side);
    return normalize(axis * cosTheta + (side * cos(phi) + other * sin(phi)) * sinTheta);
}

void spawn() {
    uint base = hash(floatBitsToUint(randomSeed.x)) ^ hash(floatBitsToUint(randomSeed.y) + 0x9e3779b9u) ^
                hash(floatBitsToUint(randomSeed.z) + 0x7f4a7c15u);
    int first = particle[0].share * spawnsPerShare;
    int last = min(numToGenerate, first + spawnsPerShare);
    for (int n = first; n < last; ++n) {
        uint state = hash(base + uint(n) * 2654435761u);
        vec3 v = coneDirection(direction, angleOpen, state) * mix(minVelocity, maxVelocity, random01(state));
        float life = lifeMin + lifeRange * random01(state);
        // Born somewhere within this frame, so fast streams do not come out in clumps.
        float age = timePassed * random01(state);
        float s = size * mix(0.8, 1.2, random01(state));
        emitParticle(position + v * age, v, startColor, life, s, 1);
    }
}

void main() {
    if (particle[0].type == 0) {
        if (particle[0].share == 0) {
            emitParticle(particle[0].position, particle[0].velocity, particle[0].color, particle[0].lifeTime,
                         particle[0].size, 0);
        }
        if (numToGenerate > 0) {
            spawn();
        }
        return;
    }
    float life = particle[0].lifeTime - timePassed;
    if (life <= 0.0) {
        return;
    }
    vec3 v = particle[0].velocity * exp(-slowdownFactor * timePassed) + gravityVector * timePassed;
    vec3 p = particle[0].position + v * timePassed;
    vec3 c = clamp(particle[0].color + colorChange * timePassed, 0.0, 1.0);
    emitParticle(p, v, c, life, particle[0].size + growthPerSecond * timePassed, 1);
}
