#pragma once
// The rules of an orbiting camera as plain functions: the limits of its distance and pitch,
// the wrap of its yaw and the stepping of a scripted camera's commands.

#include <deque>
#include <functional>
#include <vector>

namespace velkor::scene {

// start time, kind (0 distance, 1 yaw, 2 pitch), remaining amount, step.
using CameraCommand = std::vector<float>;

enum class OrbitParameter { Distance = 0, Yaw = 1, Pitch = 2 };

constexpr float minOrbitDistance = 8.0f;
constexpr float maxOrbitDistance = 16.0f;
constexpr float minOrbitPitch = -0.6f;
constexpr float maxOrbitPitch = 0.1f;

float limitOrbitDistance(float distance);
float limitOrbitPitch(float pitch);
// One turn at most is taken off or added, so the yaw lands in [0, 2pi) after small steps.
float wrapOrbitYaw(float yaw);

// Receives the kind and step of every command application.
using ApplyCameraStep = std::function<void(float kind, float step)>;

// Runs the due commands at the front of the script for one frame of length dt. A command runs
// while the clock is past its start time and moves that start 1.5 dt on with each step, so it
// keeps pace with about two frames in three; it is dropped once its amount is used up.
void runDueCameraCommands(std::deque<CameraCommand>& commands, float clockTime, float dt,
                          const ApplyCameraStep& apply);

}  // namespace velkor::scene
