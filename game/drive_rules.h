#pragma once
// How a tank's requests reach its six physics wheels, and how its engine noise, tracks and
// road wheels follow its speed.

#include <glm/glm.hpp>

#include <array>

namespace velkor::scene {

constexpr int vehicleWheelCount = 6;

// Wheels 0 to 2 run on the +z side, 3 to 5 on the -z side with the axle turned round, so the
// same forward push needs opposite signs on the two sides.
std::array<float, vehicleWheelCount> wheelEngineForces(float engineForce);

// The corner wheels steer, front and rear in opposite directions (and opposite again across
// the sides, for the turned axles); the middle wheels 1 and 4 always run straight.
std::array<float, vehicleWheelCount> wheelSteeringValues(float steering);

struct EngineSoundLevel {
    float playbackSpeed;
    float volume;
};

// The engine runs faster with the tank's speed (m/s) and louder with the requested force.
EngineSoundLevel engineSoundLevel(float speed, float engineForce, float maxForwardForce);

struct TrackSpeeds {
    float linkSpeed;   // fraction of the track loop per second
    float wheelSpeed;  // road wheel spin factor
};

// Track links and road wheels follow the chassis velocity; they stand still when the tank
// barely moves, and run backwards when it moves more than a right angle away from `forward`.
TrackSpeeds trackSpeeds(glm::vec3 velocity, glm::vec3 forward);

}  // namespace velkor::scene
