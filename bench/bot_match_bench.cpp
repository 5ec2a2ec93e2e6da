// Whole matches against computer tanks: the world the game builds, one to three bots and a
// player who either stands idle or is a scripted new player on a gamepad, stepped at a fixed
// time step without drawing until a tank reaches the winning kills (ten, or fewer with --kills;
// a won match restarts as Enter would). Per difficulty it prints the game minutes each match
// took, kills per bot, the player's deaths and wins, items taken, times a bot stood stuck for
// more than five seconds, times a bot crossed the arena's limit, and the share of the bots' and
// the player's shots that hit.
//
//   bot_match_bench [--difficulty easy|normal|hard|all] [--matches N] [--dt SECONDS]
//                   [--give-up MINUTES] [--player idle|novice] [--bots N] [--kills N]
//                   [--seed N]
//
// Run under Xvfb from the build folder (it reads shaders/ and content/ there).

#include "core/game_state.h"
#include "app/launch_options.h"
#include "app/match.h"
#include "app/match_rules.h"
#include "app/world_setup.h"
#include "game/bot_tank.h"
#include "game/combat_rules.h"
#include "game/item.h"
#include "physics/bullet_physics.h"
#include "scene/scene_object.h"
#include "app/input.h"
#include "core/world_seed.h"
#include "game/bot_snapshot.h"
#include "game/tank_turret.h"
#include "scene/camera.h"
#include "tests/support/gl_context.h"
#include "tests/support/novice_player.h"
#include "tests/support/recording_sound_engine.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Settings for a run, the same for every difficulty in it. The defaults also serve as the list of
// valid difficulties for difficultiesFor.
struct Options {
    std::vector<velkor::Difficulty> difficulties = {velkor::Difficulty::Easy, velkor::Difficulty::Normal,
                                                    velkor::Difficulty::Hard};
    int matches = 2;
    double dt = 1.0 / 60.0;
    double giveUpMinutes = 30.0;
    bool novice = false;
    int bots = 3;
    int kills = velkor::winningScore;
    std::uint32_t seed = 1;
};

[[noreturn]] void usage(const std::string& word) {
    std::cerr << "unknown or incomplete argument " << word
              << "\nbot_match_bench [--difficulty easy|normal|hard|all] [--matches N] [--dt SECONDS] "
                 "[--give-up MINUTES] [--player idle|novice] [--bots N] [--kills N] [--seed N]"
              << std::endl;
    // Ends the program with status 2, so callers need no return after it.
    std::exit(2);
}

std::vector<velkor::Difficulty> difficultiesFor(const std::string& word) {
    if (word == "all") {
        return Options{}.difficulties;
    }
    // Matched against the game's own difficulty names, so those are the words the command line
    // accepts.
    for (const velkor::Difficulty d : Options{}.difficulties) {
        if (word == velkor::difficultyName(d)) {
            return {d};
        }
    }
    usage(word);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Every option takes a value, so a last word without one is an error, even when the option
        // itself is known.
        if (i + 1 >= argc) {
            usage(word);
        }
        const std::string value = argv[++i];
        if (word == "--difficulty") {
            options.difficulties = difficultiesFor(value);
        } else if (word == "--matches") {
            // Text that is not a number reads as 0 and becomes one match.
            options.matches = std::max(1, std::atoi(value.c_str()));
        } else if (word == "--dt") {
            // Steps stay between 1 and 100 milliseconds, so time always moves on and the match
            // loop can reach its give-up time.
            options.dt = std::clamp(std::atof(value.c_str()), 0.001, 0.1);
        } else if (word == "--give-up") {
            options.giveUpMinutes = std::max(1.0, std::atof(value.c_str()));
        } else if (word == "--player" && (value == "idle" || value == "novice")) {
            options.novice = value == "novice";
        } else if (word == "--bots") {
            options.bots = std::clamp(std::atoi(value.c_str()), 1, 3);
        } else if (word == "--kills") {
            // The limit can only shorten a match: --kills 50 is brought down to winningScore.
            options.kills = std::clamp(std::atoi(value.c_str()), 1, velkor::winningScore);
        } else if (word == "--seed") {
            // Text that is not a number gives seed 0.
            options.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else {
            usage(word);
        }
    }
    return options;
}

// One bot's watch: where it last made five seconds' worth of progress, and whether it stands
// over the limit right now.
struct BotWatch {
    // Not owned: the world holds the tank, so a watch must not outlive it.
    velkor::scene::BotTank* tank = nullptr;
    glm::vec3 anchor{0.0f};
    double anchorTime = 0.0;
    bool stuckCounted = false;
    bool wasOutside = false;
    int lastScore = 0;
};

// Totals over all matches of one difficulty. Entries in kills follow the bots' order, and
// minutesToWin has an entry for each won match only.
struct Tally {
    std::vector<double> minutesToWin;
    std::vector<int> kills;
    int itemsTaken = 0;
    int stuckOverFiveSeconds = 0;
    int overTheLimit = 0;
    int shots = 0;
    int hits = 0;
    int unfinished = 0;
    int playerDeaths = 0;
    int playerWins = 0;
    int playerShots = 0;
    int playerHits = 0;
};

constexpr double stuckSeconds = 5.0;
constexpr float stuckMetres = 3.0f;

// Runs once per step for each bot, after the physics. Shots and limit crossings are seen as
// changes between steps, so a skipped step could lose one.
void watchBot(BotWatch& watch, Tally& tally, std::size_t index, double time) {
    velkor::scene::BotTank& tank = *watch.tank;
    const glm::vec3 position = tank.worldPosition();
    // The anchor moves when the bot is dead or over 3 m away from it. A bot circling within 3 m
    // therefore counts as stuck: anchored at 10 s, it is counted on the first step past 15 s.
    if (tank.dead || glm::distance(position, watch.anchor) > stuckMetres) {
        watch.anchor = position;
        watch.anchorTime = time;
        watch.stuckCounted = false;
    } else if (time - watch.anchorTime > stuckSeconds && !watch.stuckCounted) {
        ++tally.stuckOverFiveSeconds;
        // One count per standstill; the flag clears when the anchor next moves.
        watch.stuckCounted = true;
        // The hull's up value is near 1 for an upright tank, near 0 for one on its side and
        // negative for one turned over.
        std::cerr << "bot " << index + 1 << " stuck at (" << position.x << ", " << position.z << "), hull up "
                  << glm::normalize(glm::vec3(tank.worldMatrix[1])).y << std::endl;
    }
    const bool outside = !tank.dead && velkor::scene::outsideArena(position);
    // Counts the step of crossing, not the time spent outside. A dead tank counts as inside.
    tally.overTheLimit += outside && !watch.wasOutside ? 1 : 0;
    watch.wasOutside = outside;
    // A shot restarts the reload clock at zero in the update that fires it.
    tally.shots += tank.timeSinceShot == 0.0f ? 1 : 0;
    const int score = tank.player->score;
    // Hits are taken from score gains, so a shot that brings no score is not among them. A falling
    // score only lowers the base for the next comparison.
    if (score > watch.lastScore) {
        tally.kills[index] += score - watch.lastScore;
        tally.hits += score - watch.lastScore;
    }
    watch.lastScore = score;
}

std::vector<velkor::scene::Item*> itemsInScene() {
    std::vector<velkor::scene::Item*> items;
    // Looks at the root's direct children only; an item nested deeper would be missed.
    for (const auto& child : velkor::sceneRoot->children) {
        if (auto* item = dynamic_cast<velkor::scene::Item*>(child.get())) {
            items.push_back(item);
        }
    }
    return items;
}

glm::vec3 velocityOf(const velkor::scene::Tank& tank) {
    const btVector3 v = tank.chassisBody->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

// What player 0 sees: its tank, the bots, the items standing, and its camera's view.
velkor::test::NoviceView playerView(const std::vector<velkor::scene::Item*>& items) {
    const velkor::scene::Tank& tank = *velkor::players[0].tank;
    velkor::test::NoviceView view;
    view.dead = tank.dead;
    // The matrix columns are normalised to drop any scale. The reload entry is the time left,
    // never below zero: a reload of 3 s with 1 s gone gives 2, and with 5 s gone gives 0.
    view.seen.self = {tank.worldPosition(), glm::normalize(glm::vec3(tank.worldMatrix[0])), velocityOf(tank), tank.kind,
                      std::max(0.0f, tank.reloadTime - tank.timeSinceShot),
                      glm::normalize(glm::vec3(tank.worldMatrix[1])).y};
    // Bots sit in the slots after the players: with one player and three bots, slots 1 to 3. Dead
    // bots are listed too, flagged as not alive.
    for (int slot = velkor::playerCount; slot < velkor::tankSlotCount(); ++slot) {
        const velkor::scene::Tank& bot = *velkor::players[slot].tank;
        view.seen.rivals.push_back({bot.worldPosition(), velocityOf(bot), bot.kind, !bot.dead});
    }
    for (const velkor::scene::Item* item : items) {
        if (!item->hidden && !item->taken) {
            view.seen.items.push_back({item->worldPosition(), item->kind});
        }
    }
    const velkor::scene::Camera& camera = *velkor::players[0].camera;
    view.cameraPosition = camera.worldPosition();
    view.viewDirection = glm::normalize(camera.getTarget() - view.cameraPosition);
    return view;
}

// The new player's hands for one frame, through the game's own pad reading.
velkor::test::NoviceState playNovice(const velkor::test::NoviceState& state,
                                     const std::vector<velkor::scene::Item*>& items, float dt) {
    // The state goes in and comes back as a value, so the caller must keep the result for the next
    // frame.
    const velkor::test::NoviceStep step = velkor::test::noviceControl(state, playerView(items), {}, dt);
    velkor::pollGamepad(step.pad.axes.data(), static_cast<int>(step.pad.axes.size()), step.pad.buttons.data(),
                        static_cast<int>(step.pad.buttons.size()), velkor::players[0].tank, velkor::players[0].camera);
    return step.state;
}

int highestScore() {
    int best = 0;
    // Covers the player's slot as well as the bots'.
    for (int slot = 0; slot < velkor::tankSlotCount(); ++slot) {
        best = std::max(best, velkor::players[slot].score);
    }
    return best;
}

// Plays matches until `matches` are won (or one runs past the give-up time).
Tally playMatches(const Options& options) {
    Tally tally;
    tally.kills.assign(static_cast<std::size_t>(velkor::botCount), 0);
    std::vector<BotWatch> watches;
    for (int bot = 0; bot < velkor::botCount; ++bot) {
        // These slots must hold BotTanks, since the result of the cast is used at once.
        auto* tank = dynamic_cast<velkor::scene::BotTank*>(velkor::players[velkor::playerCount + bot].tank);
        watches.push_back({tank, tank->worldPosition()});
    }
    // Gathered once and used across restarts, so the item objects must stay alive until the last
    // match ends.
    const std::vector<velkor::scene::Item*> items = itemsInScene();
    std::vector<bool> wasTaken(items.size(), false);
    bool playerWasDead = false;
    int playerLastScore = 0;
    velkor::test::NoviceState novice;
    novice.seed = options.seed;
    const auto dt = static_cast<float>(options.dt);
    double matchStart = 0.0;
    double time = 0.0;
    // Matches given up count towards the total too, so a run ends even when no tank ever wins.
    while (static_cast<int>(tally.minutesToWin.size()) + tally.unfinished < options.matches) {
        if (options.novice && velkor::matchRunning) {
            // The pad is read before the world updates, so the input acts in the same step.
            novice = playNovice(novice, items, dt);
        }
        velkor::updateFrame(dt);
        velkor::physics->step(dt);
        // Game time, not clock time: at 1/60 s a step, the default 30 minutes to give up are about
        // 108,000 steps.
        time += options.dt;
        for (std::size_t i = 0; i < watches.size(); ++i) {
            watchBot(watches[i], tally, i, time);
        }
        const velkor::scene::Tank& player = *velkor::players[0].tank;
        // Only the change from alive to dead counts, so a wreck lying for many steps is one death.
        tally.playerDeaths += player.dead && !playerWasDead ? 1 : 0;
        playerWasDead = player.dead;
        tally.playerShots += player.timeSinceShot == 0.0f ? 1 : 0;
        // A drop in score adds nothing instead of taking hits away.
        tally.playerHits += std::max(0, velkor::players[0].score - playerLastScore);
        playerLastScore = velkor::players[0].score;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An item counts on the step it becomes taken, and can count again once it has been
            // free in between.
            tally.itemsTaken += items[i]->taken && !wasTaken[i] ? 1 : 0;
            wasTaken[i] = items[i]->taken;
        }
        // Either the game has ended the match itself or the --kills limit is reached, which may
        // come sooner.
        const bool won = !velkor::matchRunning || highestScore() >= options.kills;
        const bool tooLong = (time - matchStart) / 60.0 > options.giveUpMinutes;
        if (won || tooLong) {
            if (won) {
                tally.minutesToWin.push_back((time - matchStart) / 60.0);
                // Scores must be read before the restart below. A tie for the highest score counts
                // as a win for the player.
                tally.playerWins += velkor::players[0].score >= highestScore() ? 1 : 0;
            } else {
                ++tally.unfinished;
            }
            velkor::restartMatch();
            for (BotWatch& watch : watches) {
                // The last scores start again from zero with the new match; a base left at 5 would
                // hide its first five kills.
                watch.lastScore = 0;
            }
            playerLastScore = 0;
            // The restart wrecks every tank; that is no death in the match.
            playerWasDead = true;
            // Time runs on across matches, so each match is measured from its own start.
            matchStart = time;
        }
    }
    return tally;
}

std::string joined(const std::vector<double>& values) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        text << (i == 0 ? "" : ", ") << values[i];
    }
    // A dash keeps the table cell filled when no match was won.
    return values.empty() ? "-" : text.str();
}

std::string share(int hits, int shots) {
    std::ostringstream text;
    // With 3 hits in 12 shots this reads "3 / 12 = 0.25"; no shots gives 0.00 without dividing by
    // zero.
    text << hits << " / " << shots << " = " << std::fixed << std::setprecision(2)
         << (shots > 0 ? static_cast<double>(hits) / shots : 0.0);
    return text.str();
}

void printRow(velkor::Difficulty difficulty, const Tally& tally, const Options& options) {
    const int matches = options.matches;
    std::vector<double> kills(tally.kills.begin(), tally.kills.end());
    double minutes = 0.0;
    for (double m : tally.minutesToWin) {
        minutes += m;
    }
    // The mean covers won matches only: wins at 4 and 6 minutes plus one unfinished match give
    // 5.0.
    const double mean = tally.minutesToWin.empty() ? 0.0 : minutes / static_cast<double>(tally.minutesToWin.size());
    std::cout << std::fixed << std::setprecision(1) << "| " << velkor::difficultyName(difficulty) << " | "
              << (options.novice ? "novice" : "idle") << " | " << options.bots << " | " << options.kills << " | "
              << matches << " | " << joined(tally.minutesToWin) << " (mean " << mean << ")"
              << (tally.unfinished > 0 ? " + " + std::to_string(tally.unfinished) + " unfinished" : "") << " | "
              << std::setprecision(0) << joined(kills) << " | " << tally.playerDeaths << " | " << tally.playerWins
              << " | " << tally.itemsTaken << " | " << tally.stuckOverFiveSeconds << " | " << tally.overTheLimit << " | "
              << share(tally.hits, tally.shots) << " | " << share(tally.playerHits, tally.playerShots) << " |"
              << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    // Kept so the report can go back to the real output after each difficulty.
    std::streambuf* console = std::cout.rdbuf();
    // The game's own console lines (bots scoring) are not part of the report.
    std::ostringstream gameOutput;
    // Created before the first world and destroyed after the last is released, as it is declared
    // outside the loop.
    velkor::test::GlContext context(320, 240);
    velkor::pinWorldSeed(options.seed);
    std::cout << "| difficulty | player | bots | kills to win | matches | game minutes to a win | kills per bot | "
                 "player's deaths | player's wins | items taken | stuck > 5 s | over the limit | bots' hits / shots | "
                 "player's hits / shots |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
              << std::endl;
    for (const velkor::Difficulty difficulty : options.difficulties) {
        // One per difficulty. The game gets a plain pointer to it, so the world is released and
        // the pointer cleared before it goes out of scope.
        velkor::test::RecordingSoundEngine sound;
        // Comes before the settings below, so the reset cannot undo them.
        velkor::resetGameState();
        velkor::windowWidth = 320;
        velkor::windowHeight = 240;
        velkor::playerCount = 1;
        velkor::botCount = options.bots;
        // Follows the window size and player count set just above.
        velkor::updateViewportSize();
        velkor::launchOptions.difficulty = difficulty;
        velkor::soundEngine = &sound;
        // From here until the console is restored, all std::cout text lands in gameOutput; the
        // stuck reports use std::cerr and stay visible.
        std::cout.rdbuf(gameOutput.rdbuf());
        velkor::setupScene();
        const Tally tally = playMatches(options);
        velkor::releaseWorld();
        // Must come before printRow, or the row would vanish into the game's text.
        std::cout.rdbuf(console);
        velkor::soundEngine = nullptr;
        printRow(difficulty, tally, options);
        // Empties the captured text so it does not pile up over the difficulties.
        gameOutput.str("");
    }
    return 0;
}
