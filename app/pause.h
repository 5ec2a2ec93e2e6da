#pragma once
// P or a pad's Start button holds the match: no input reaches the tanks, the game clock,
// physics, cooldowns and item timers stand still, every sound holds, and each region shows the
// "PAUSED" sign over the last picture. The frames go on being drawn.

#include <span>
#include <string>

namespace velkor {

bool gamePaused();
// Flips the pause and prints the line for it.
void togglePause();
// Ends a pause without a line (before the next match starts).
void endPause();

// "Game paused at 12.34 s" or "Game resumed at 12.34 s", with the game clock's time, which
// stands still in between.
std::string pauseLine(bool paused, float clockTime);

// A pad's Start button pauses when it goes down, not while it is held.
bool startButtonPressed(bool wasDown, bool isDown);

// Whether any player's Start went down between two frames (`wasDown` and `isDown` hold one
// entry per player): the match pauses or resumes once, however many pressed together.
bool anyStartPressed(std::span<const bool> wasDown, std::span<const bool> isDown);

}  // namespace velkor
