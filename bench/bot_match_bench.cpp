// Whole matches between computer tanks: the world the game builds, three bots and an idle
// keyboard player, stepped at a fixed time step without drawing until a bot reaches ten kills
// (a won match restarts as Enter would). Per difficulty it prints the game minutes each match
// took, kills per bot, the idle player's deaths, items taken, times a bot stood stuck for more
// than five seconds, times a bot crossed the arena's limit, and the share of shots that hit.
//
//   bot_match_bench [--difficulty easy|normal|hard|all] [--matches N] [--dt SECONDS]
//                   [--give-up MINUTES]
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
#include "tests/support/gl_context.h"
#include "tests/support/recording_sound_engine.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<velkor::Difficulty> difficulties = {velkor::Difficulty::Easy, velkor::Difficulty::Normal,
                                                    velkor::Difficulty::Hard};
    int matches = 2;
    double dt = 1.0 / 60.0;
    double giveUpMinutes = 30.0;
};

[[noreturn]] void usage(const std::string& word) {
    std::cerr << "unknown or incomplete argument " << word
              << "\nbot_match_bench [--difficulty easy|normal|hard|all] [--matches N] [--dt SECONDS] "
                 "[--give-up MINUTES]"
              << std::endl;
    std::exit(2);
}

std::vector<velkor::Difficulty> difficultiesFor(const std::string& word) {
    if (word == "all") {
        return Options{}.difficulties;
    }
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
        if (i + 1 >= argc) {
            usage(word);
        }
        const std::string value = argv[++i];
        if (word == "--difficulty") {
            options.difficulties = difficultiesFor(value);
        } else if (word == "--matches") {
            options.matches = std::max(1, std::atoi(value.c_str()));
        } else if (word == "--dt") {
            options.dt = std::clamp(std::atof(value.c_str()), 0.001, 0.1);
        } else if (word == "--give-up") {
            options.giveUpMinutes = std::max(1.0, std::atof(value.c_str()));
        } else {
            usage(word);
        }
    }
    return options;
}

// One bot's watch: where it last made five seconds' worth of progress, and whether it stands
// over the limit right now.
struct BotWatch {
    velkor::scene::BotTank* tank = nullptr;
    glm::vec3 anchor{0.0f};
    double anchorTime = 0.0;
    bool stuckCounted = false;
    bool wasOutside = false;
    int lastScore = 0;
};

struct Tally {
    std::vector<double> minutesToWin;
    std::vector<int> kills;
    int itemsTaken = 0;
    int stuckOverFiveSeconds = 0;
    int overTheLimit = 0;
    int shots = 0;
    int hits = 0;
    int unfinished = 0;
    int idlePlayerDeaths = 0;
};

constexpr double stuckSeconds = 5.0;
constexpr float stuckMetres = 3.0f;

void watchBot(BotWatch& watch, Tally& tally, std::size_t index, double time) {
    velkor::scene::BotTank& tank = *watch.tank;
    const glm::vec3 position = tank.worldPosition();
    if (tank.dead || glm::distance(position, watch.anchor) > stuckMetres) {
        watch.anchor = position;
        watch.anchorTime = time;
        watch.stuckCounted = false;
    } else if (time - watch.anchorTime > stuckSeconds && !watch.stuckCounted) {
        ++tally.stuckOverFiveSeconds;
        watch.stuckCounted = true;
        std::cerr << "bot " << index + 1 << " stuck at (" << position.x << ", " << position.z << "), hull up "
                  << glm::normalize(glm::vec3(tank.worldMatrix[1])).y << std::endl;
    }
    const bool outside = !tank.dead && velkor::scene::outsideArena(position);
    tally.overTheLimit += outside && !watch.wasOutside ? 1 : 0;
    watch.wasOutside = outside;
    // A shot restarts the reload clock at zero in the update that fires it.
    tally.shots += tank.timeSinceShot == 0.0f ? 1 : 0;
    const int score = tank.player->score;
    if (score > watch.lastScore) {
        tally.kills[index] += score - watch.lastScore;
        tally.hits += score - watch.lastScore;
    }
    watch.lastScore = score;
}

std::vector<velkor::scene::Item*> itemsInScene() {
    std::vector<velkor::scene::Item*> items;
    for (const auto& child : velkor::sceneRoot->children) {
        if (auto* item = dynamic_cast<velkor::scene::Item*>(child.get())) {
            items.push_back(item);
        }
    }
    return items;
}

// Plays matches until `matches` are won (or one runs past the give-up time).
Tally playMatches(const Options& options) {
    Tally tally;
    tally.kills.assign(static_cast<std::size_t>(velkor::botCount), 0);
    std::vector<BotWatch> watches;
    for (int bot = 0; bot < velkor::botCount; ++bot) {
        auto* tank = dynamic_cast<velkor::scene::BotTank*>(velkor::players[velkor::playerCount + bot].tank);
        watches.push_back({tank, tank->worldPosition()});
    }
    const std::vector<velkor::scene::Item*> items = itemsInScene();
    std::vector<bool> wasTaken(items.size(), false);
    bool idlePlayerWasDead = false;
    const auto dt = static_cast<float>(options.dt);
    double matchStart = 0.0;
    double time = 0.0;
    while (static_cast<int>(tally.minutesToWin.size()) + tally.unfinished < options.matches) {
        velkor::updateFrame(dt);
        velkor::physics->step(dt);
        time += options.dt;
        for (std::size_t i = 0; i < watches.size(); ++i) {
            watchBot(watches[i], tally, i, time);
        }
        const bool idlePlayerDead = velkor::players[0].tank->dead;
        tally.idlePlayerDeaths += idlePlayerDead && !idlePlayerWasDead ? 1 : 0;
        idlePlayerWasDead = idlePlayerDead;
        for (std::size_t i = 0; i < items.size(); ++i) {
            tally.itemsTaken += items[i]->taken && !wasTaken[i] ? 1 : 0;
            wasTaken[i] = items[i]->taken;
        }
        const bool won = !velkor::matchRunning;
        const bool tooLong = (time - matchStart) / 60.0 > options.giveUpMinutes;
        if (won || tooLong) {
            if (won) {
                tally.minutesToWin.push_back((time - matchStart) / 60.0);
            } else {
                ++tally.unfinished;
            }
            velkor::restartMatch();
            for (BotWatch& watch : watches) {
                watch.lastScore = 0;
            }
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
    return values.empty() ? "-" : text.str();
}

void printRow(velkor::Difficulty difficulty, const Tally& tally, int matches) {
    std::vector<double> kills(tally.kills.begin(), tally.kills.end());
    double minutes = 0.0;
    for (double m : tally.minutesToWin) {
        minutes += m;
    }
    const double mean = tally.minutesToWin.empty() ? 0.0 : minutes / static_cast<double>(tally.minutesToWin.size());
    std::cout << std::fixed << std::setprecision(1) << "| " << velkor::difficultyName(difficulty) << " | " << matches
              << " | " << joined(tally.minutesToWin) << " (mean " << mean << ")"
              << (tally.unfinished > 0 ? " + " + std::to_string(tally.unfinished) + " unfinished" : "") << " | "
              << std::setprecision(0) << joined(kills) << " | " << tally.idlePlayerDeaths << " | " << tally.itemsTaken << " | "
              << tally.stuckOverFiveSeconds << " | " << tally.overTheLimit << " | " << tally.hits << " / "
              << tally.shots << " = " << std::setprecision(2)
              << (tally.shots > 0 ? static_cast<double>(tally.hits) / tally.shots : 0.0) << " |" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::streambuf* console = std::cout.rdbuf();
    // The game's own console lines (bots scoring) are not part of the report.
    std::ostringstream gameOutput;
    velkor::test::GlContext context(320, 240);
    std::cout << "| difficulty | matches | game minutes to a win | kills per bot | idle player's deaths | items taken | "
                 "stuck > 5 s | over the limit | hits / shots |\n|---|---|---|---|---|---|---|---|---|"
              << std::endl;
    for (const velkor::Difficulty difficulty : options.difficulties) {
        velkor::test::RecordingSoundEngine sound;
        velkor::resetGameState();
        velkor::windowWidth = 320;
        velkor::windowHeight = 240;
        velkor::playerCount = 1;
        velkor::botCount = 3;
        velkor::updateViewportSize();
        velkor::launchOptions.difficulty = difficulty;
        velkor::soundEngine = &sound;
        std::cout.rdbuf(gameOutput.rdbuf());
        velkor::setupScene();
        const Tally tally = playMatches(options);
        velkor::releaseWorld();
        std::cout.rdbuf(console);
        velkor::soundEngine = nullptr;
        printRow(difficulty, tally, options.matches);
        gameOutput.str("");
    }
    return 0;
}
