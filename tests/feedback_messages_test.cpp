/*
 * Checks the words a player sees during a match and when they show. Kill and kind-change events
 * become sentences told from one viewer's side, and a MessageFeed holds them newest first until
 * they are too old or pushed out by newer ones. Separate functions fade a message by its age and
 * decide when the hint, the scoreboard and the next-match line appear. Ages are passed in as
 * seconds, so no test waits for real time.
 */
#include "app/feedback_messages.h"
#include "app/match_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkor::KillEvent;
using velkor::scene::Kind;

TEST(FeedbackMessages, AKillReadsFromTheViewersSide) {
    struct Case {
        int viewer;
        KillEvent kill;
        int playerCount;
        const char* text;
    };
    // A kill lists the killer and its kind, then the victim and its kind. Indices below
    // playerCount are players, numbered from 1; the rest are bots, counted from 1 again. With two
    // players index 3 is Bot 2, with one player index 2 is.
    const Case cases[] = {
        {0, {1, Kind::Rock, 0, Kind::Scissors}, 1, "Bot 1 (rock) destroyed you"},
        {0, {0, Kind::Scissors, 2, Kind::Paper}, 1, "You destroyed Bot 2 (paper)"},
        {1, {0, Kind::Duck, 3, Kind::Rock}, 2, "Player 1 (duck) destroyed Bot 2 (rock)"},
        {1, {3, Kind::Paper, 1, Kind::Rock}, 2, "Bot 2 (paper) destroyed you"},
        {2, {0, Kind::Rock, 1, Kind::Scissors}, 4, "Player 1 (rock) destroyed Player 2 (scissors)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::killMessage(c.viewer, c.kill, c.playerCount), c.text);
    }
}

TEST(FeedbackMessages, KindChangesAreSaidInCapitals) {
    EXPECT_EQ(velkor::kindChangeMessage(Kind::Paper), "You are now PAPER");
    EXPECT_EQ(velkor::kindChangeMessage(Kind::Scissors), "You are now SCISSORS");
    EXPECT_EQ(velkor::kindChangeMessage(Kind::Duck), "You are now DUCK");
}

TEST(FeedbackMessages, AMessageStaysFourSecondsAndFadesInItsLast) {
    struct Case {
        float age;
        float opacity;
    };
    // The opacity is 4 - age held between 0 and 1: 3.5 gives 0.5, and 9 gives 0 rather than a
    // negative value.
    const Case cases[] = {{0.0f, 1.0f}, {2.9f, 1.0f}, {3.0f, 1.0f}, {3.5f, 0.5f}, {3.75f, 0.25f}, {4.0f, 0.0f}, {9.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(velkor::messageOpacity(c.age), c.opacity, 1e-5f) << c.age;
    }
}

std::vector<std::string> texts(const velkor::MessageFeed& feed) {
    std::vector<std::string> out;
    for (const velkor::FeedMessage& message : feed.newestFirst()) {
        out.push_back(message.text);
    }
    return out;
}

TEST(FeedbackMessages, TheFeedKeepsTheNewestFourOnTopUntilTheirTimeIsUp) {
    velkor::MessageFeed feed;
    feed.push("first", glm::vec3(1.0f));
    // Makes "first" two seconds older than the rest, yet still young enough to be in the feed
    // below.
    feed.age(2.0f);
    for (const char* text : {"second", "third", "fourth"}) {
        feed.push(text, glm::vec3(1.0f));
    }
    EXPECT_EQ(texts(feed), (std::vector<std::string>{"fourth", "third", "second", "first"}));
    // "first" leaves because a fifth message arrives, not because of its age, which is still 2
    // seconds.
    feed.push("fifth", glm::vec3(1.0f));
    EXPECT_EQ(texts(feed), (std::vector<std::string>{"fifth", "fourth", "third", "second"}));
    // The four left were all pushed at the same moment, so they stay at 3.9 seconds and go
    // together at 4.
    feed.age(3.9f);
    EXPECT_EQ(texts(feed).size(), 4u);
    feed.age(0.1f);
    EXPECT_TRUE(texts(feed).empty());
}

TEST(FeedbackMessages, EveryKillIsToldButOnlyTheViewersOwnKindChange) {
    velkor::MatchEvents events;
    events.kills = {{1, Kind::Rock, 0, Kind::Scissors}};
    events.kindChanges = {{0, Kind::Paper}, {1, Kind::Scissors}};
    velkor::MessageFeed playerOne;
    velkor::addEventMessages(playerOne, 0, events, 2);
    // The kind change stands above the kill because the feed lists the newest first and the kill
    // is added before it.
    EXPECT_EQ(texts(playerOne), (std::vector<std::string>{"You are now PAPER", "Player 2 (rock) destroyed you"}));
    velkor::MessageFeed playerTwo;
    velkor::addEventMessages(playerTwo, 1, events, 2);
    EXPECT_EQ(texts(playerTwo), (std::vector<std::string>{"You are now SCISSORS", "You destroyed Player 1 (scissors)"}));
}

TEST(FeedbackMessages, TheNextMatchLineStandsUnderTheWinnerSignOnceTheMatchIsWon) {
    struct Case {
        bool messages;
        bool matchRunning;
        int score;
        bool shown;
    };
    const Case cases[] = {
        {true, false, 10, true},   // won, with bots
        {true, false, 7, false},   // lost: the loser sign says it itself
        {true, true, 10, false},   // the frame the tenth kill lands, before the match ends
        {false, false, 10, false}, // no bots: the signs as they always were
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::showsNextMatchLine(c.messages, c.matchRunning, c.score), c.shown)
            << c.messages << c.matchRunning << c.score;
    }
}

TEST(FeedbackMessages, TheAloneHintShowsSixSecondsFromTheStart) {
    EXPECT_FLOAT_EQ(velkor::aloneHintOpacity(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(velkor::aloneHintOpacity(4.9f), 1.0f);
    // The hint fades over its last second: 6 - 5.5 = 0.5.
    EXPECT_NEAR(velkor::aloneHintOpacity(5.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(velkor::aloneHintOpacity(6.0f), 0.0f);
    EXPECT_FLOAT_EQ(velkor::aloneHintOpacity(60.0f), 0.0f);
    EXPECT_EQ(std::string(velkor::aloneHint), "Alone on the field: P opens the menu to add computer opponents");
}

TEST(FeedbackMessages, MessagesNeedBotsTheHintNeedsNoPadsAndNoBots) {
    struct Case {
        bool demo;
        bool gamepads;
        int bots;
        bool messages;
        bool aloneHint;
        bool scoreboard;
    };
    // The first and last rows differ only in demo, which alone takes away both the hint and the
    // scoreboard. Gamepads remove the hint but leave messages to the bot count.
    const Case cases[] = {
        {false, false, 0, false, true, true},  {false, true, 0, false, false, true}, {false, false, 2, true, false, true},
        {false, true, 1, true, false, true},   {true, false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const velkor::FeedbackModes modes = velkor::feedbackModes(c.demo, c.gamepads, c.bots);
        EXPECT_EQ(modes.messages, c.messages) << c.demo << c.gamepads << c.bots;
        EXPECT_EQ(modes.aloneHint, c.aloneHint) << c.demo << c.gamepads << c.bots;
        EXPECT_EQ(modes.scoreboard, c.scoreboard) << c.demo << c.gamepads << c.bots;
    }
}

}  // namespace
