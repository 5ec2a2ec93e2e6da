#pragma once
// The short messages a player's region shows during a match with computer opponents, and how
// long they stay: what happened in words, the newest on top, each fading out after a few seconds.

#include "app/match_events.h"
#include "game/kind.h"

#include <glm/glm.hpp>

#include <deque>
#include <string>

namespace velkor {

inline constexpr const char* respawningMessage = "Destroyed: respawning";
inline constexpr const char* nextMatchMessage = "Press Enter for the next match";
inline constexpr const char* aloneHint = "Alone on the field: P opens the menu to add computer opponents";

// "scissors", "rock", "paper", "duck" ("no kind" for None).
std::string kindWord(scene::Kind kind);

// A kill as the player in slot `viewer` reads it: "You destroyed Bot 2 (paper)", "Bot 2 (rock)
// destroyed you", or "Bot 1 (rock) destroyed Player 2 (scissors)".
std::string killMessage(int viewer, const KillEvent& kill, int humans);

// "You are now PAPER".
std::string kindChangeMessage(scene::Kind kind);

// A message's colour: gold for the viewer's kills, red for the viewer's death, the kind's
// colour (lightened for reading) for a kind change, white for the others' kills.
glm::vec3 killColour(int viewer, const KillEvent& kill);
glm::vec3 kindTextColour(scene::Kind kind);

constexpr float messageSeconds = 4.0f;
constexpr float messageFadeSeconds = 1.0f;
constexpr int feedLines = 4;

// 1 for a fresh message, falling evenly to 0 over its last second.
float messageOpacity(float age);

struct FeedMessage {
    std::string text;
    glm::vec3 colour{1.0f};
    float age = 0.0f;
};

// A region's messages, the newest first, at most `feedLines` of them.
class MessageFeed {
public:
    void push(std::string text, glm::vec3 colour);
    // Ages every message and drops those whose time is up.
    void age(float dt);
    void clear() { messages_.clear(); }
    const std::deque<FeedMessage>& newestFirst() const { return messages_; }

private:
    std::deque<FeedMessage> messages_;
};

// The messages of one frame's events for the player in slot `viewer`: every kill, and the
// viewer's own kind changes.
void addEventMessages(MessageFeed& feed, int viewer, const MatchEvents& events, int humans);

// Whether the line to the next match goes under the player's sign once the match is won: only
// under the winner sign, since the loser sign's own picture already says "Press Enter for a
// new match".
bool showsNextMatchLine(bool messages, bool running, int viewerScore);

constexpr float aloneHintSeconds = 6.0f;

// How visible the hint for a lone keyboard player is after that many seconds of the first match
// (it fades over its last second; 0 once gone).
float aloneHintOpacity(float seconds);

}  // namespace velkor
