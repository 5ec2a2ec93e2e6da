/*
 * Turns a match's kills and kind changes into short coloured lines for one viewer, and works out
 * how visible they are. addEventMessages words and colours each relevant event and pushes it into
 * a MessageFeed, which keeps the newest first and drops lines by count and by age. Opacity is not
 * stored but computed from the age, with the same ramp that fades the lone player's hint.
 */
#include "app/feedback_messages.h"

#include "app/match_rules.h"

#include <algorithm>
#include <cctype>

namespace velkor {

namespace {

std::string nameWithKind(int slot, scene::Kind kind, int humans) {
    return tankName(slot, humans) + " (" + kindWord(kind) + ")";
}

float fadeOver(float seconds, float lasting) {
    // With lasting 4 and a fade of 1, 3.25 seconds give 0.75; anything up to 3 seconds clamps to
    // 1.
    return std::clamp((lasting - seconds) / messageFadeSeconds, 0.0f, 1.0f);
}

}  // namespace

std::string kindWord(scene::Kind kind) {
    switch (kind) {
    case scene::Kind::Scissors:
        return "scissors";
    case scene::Kind::Rock:
        return "rock";
    case scene::Kind::Paper:
        return "paper";
    case scene::Kind::Duck:
        return "duck";
    case scene::Kind::None:
        break;
    }
    return "no kind";
}

std::string killMessage(int viewer, const KillEvent& kill, int humans) {
    // Tested before the victim, here and in killColour, so words and colour agree even if both
    // slots are the viewer's.
    if (kill.killer == viewer) {
        return "You destroyed " + nameWithKind(kill.victim, kill.victimKind, humans);
    }
    const std::string killer = nameWithKind(kill.killer, kill.killerKind, humans);
    if (kill.victim == viewer) {
        return killer + " destroyed you";
    }
    return killer + " destroyed " + nameWithKind(kill.victim, kill.victimKind, humans);
}

std::string kindChangeMessage(scene::Kind kind) {
    std::string word = kindWord(kind);
    // The unsigned char parameter matters: toupper is undefined for negative char values.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return "You are now " + word;
}

glm::vec3 killColour(int viewer, const KillEvent& kill) {
    if (kill.killer == viewer) {
        return {1.0f, 0.85f, 0.3f};
    }
    if (kill.victim == viewer) {
        return {1.0f, 0.4f, 0.35f};
    }
    return glm::vec3(1.0f);
}

glm::vec3 kindTextColour(scene::Kind kind) {
    return glm::mix(scene::kindColor(kind), glm::vec3(1.0f), 0.4f);
}

float messageOpacity(float age) {
    return fadeOver(age, messageSeconds);
}

void MessageFeed::push(std::string text, glm::vec3 colour) {
    messages_.push_front({std::move(text), colour, 0.0f});
    if (messages_.size() > static_cast<std::size_t>(feedLines)) {
        messages_.pop_back();
    }
}

void MessageFeed::age(float dt) {
    for (FeedMessage& message : messages_) {
        message.age += dt;
    }
    // Opacity has reached 0 at this age, so no line vanishes while still visible.
    std::erase_if(messages_, [](const FeedMessage& message) { return message.age >= messageSeconds; });
}

void addEventMessages(MessageFeed& feed, int viewer, const MatchEvents& events, int humans) {
    // Kills go in first, so the viewer's kind change ends above them and outlasts them when the
    // feed overflows.
    for (const KillEvent& kill : events.kills) {
        feed.push(killMessage(viewer, kill, humans), killColour(viewer, kill));
    }
    for (const KindChangeEvent& change : events.kindChanges) {
        if (change.slot == viewer) {
            feed.push(kindChangeMessage(change.kind), kindTextColour(change.kind));
        }
    }
}

bool showsNextMatchLine(bool messages, bool running, int viewerScore) {
    return messages && !running && isWinningScore(viewerScore);
}

float aloneHintOpacity(float seconds) {
    // Negative time needs its own case, since the clamp in fadeOver would turn it into full
    // opacity.
    return seconds < 0.0f ? 0.0f : fadeOver(seconds, aloneHintSeconds);
}

}  // namespace velkor
