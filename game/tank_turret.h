#pragma once
// The turret: turns about the hull's up axis towards its target angle, or tumbles away after
// the tank exploded.

#include "scene/object.h"

namespace velkor::scene {

class TankTurret : public Object {
public:
    // The local matrix turns by `initialAngle` + pi/2 about +y, so -pi/2 faces the hull's front.
    TankTurret(float initialAngle, float turnRate, ShaderProgram* program);

    void update(float dt) override;

    // Resets the heading to `angle` at once (aim included) and takes the turret out of flight.
    void reset(float angle);

    float targetAngle;
    bool flying = false;
    float currentAngle;
    // Radians per second.
    float turnRate;
};

}  // namespace velkor::scene
