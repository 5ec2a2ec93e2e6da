#include "app/radar.h"

#include "core/game_state.h"
#include "game/item.h"
#include "game/radar_view.h"
#include "game/tank.h"
#include "render/radar_overlay.h"
#include "scene/camera.h"

#include <memory>
#include <vector>

namespace velkor {

namespace {

// Behind the score digit (0.505) and the signs (0.503), in front of the crosshair (0.51).
constexpr float radarDepth = 0.507f;

// Half widths of the symbols on the disc (its radius is 1).
constexpr float tankSize = 0.12f;
constexpr float warningSize = 0.16f;
constexpr float selfSize = 0.13f;
constexpr float itemSize = 0.09f;
constexpr float spotSize = 0.075f;

// The offset of a kind's cell in a row of the picture; none without a kind.
std::optional<int> kindColumn(scene::Kind kind) {
    const int value = static_cast<int>(kind);
    if (value < 1 || value > 4) {
        return std::nullopt;
    }
    return value - 1;
}

int kindCell(int firstCell, scene::Kind kind, int plainCell) {
    const std::optional<int> column = kindColumn(kind);
    return column ? firstCell + *column : plainCell;
}

// The symbols of one mark: the tank under its warning ring.
void addSymbols(std::vector<scene::RadarSymbol>& symbols, const scene::RadarMark& mark) {
    switch (mark.shape) {
    case scene::RadarMarkShape::Spot:
        symbols.push_back({scene::radarEmptySpotCell, mark.at, spotSize, 0.0f});
        break;
    case scene::RadarMarkShape::Item:
        symbols.push_back(
            {kindCell(scene::radarItemCells, mark.kind, scene::radarEmptySpotCell), mark.at, itemSize, 0.0f});
        break;
    case scene::RadarMarkShape::Tank:
        symbols.push_back(
            {kindCell(scene::radarTankCells, mark.kind, scene::radarPlainTankCell), mark.at, tankSize, 0.0f});
        if (mark.threat) {
            symbols.push_back({scene::radarWarningCell, mark.at, warningSize, 0.0f});
        }
        break;
    case scene::RadarMarkShape::Self:
        symbols.push_back(
            {kindCell(scene::radarSelfCells, mark.kind, scene::radarPlainSelfCell), mark.at, selfSize, mark.turn});
        break;
    }
}

// The other tanks of the match that are in play.
std::vector<scene::RadarContact> otherTanks(const scene::Tank* own) {
    std::vector<scene::RadarContact> tanks;
    for (int slot = 0; slot < tankSlotCount() && slot < maxPlayers; ++slot) {
        const scene::Tank* tank = players[slot].tank;
        if (tank != nullptr && tank != own && !tank->dead) {
            tanks.push_back({tank->worldPosition(), tank->kind});
        }
    }
    return tanks;
}

// The items standing on the field, and the spots whose item was taken and waits to come back.
// Items resting in the pool (hidden, not taken) are no spot.
std::vector<scene::RadarSpot> itemSpots() {
    std::vector<scene::RadarSpot> spots;
    if (sceneRoot == nullptr) {
        return spots;
    }
    for (const auto& child : sceneRoot->children) {
        if (const auto* item = dynamic_cast<const scene::Item*>(child.get())) {
            if (item->taken) {
                spots.push_back({item->worldPosition(), scene::Kind::None});
            } else if (!item->hidden) {
                spots.push_back({item->worldPosition(), item->kind});
            }
        }
    }
    return spots;
}

scene::RadarViewer viewerOf(const scene::Tank& tank, const scene::Camera& camera) {
    scene::RadarViewer viewer;
    viewer.position = tank.worldPosition();
    viewer.look = camera.getTarget() - camera.worldPosition();
    viewer.hullForward = glm::vec3(tank.worldMatrix[0]);
    viewer.kind = tank.kind;
    // The radar reaches as far as the gun.
    viewer.reach = tank.shotRange;
    return viewer;
}

std::vector<scene::RadarSymbol> radarSymbols(const PlayerState& player) {
    std::vector<scene::RadarSymbol> symbols = {scene::RadarSymbol{}};
    if (player.tank == nullptr || player.camera == nullptr) {
        return symbols;
    }
    const std::vector<scene::RadarContact> tanks = otherTanks(player.tank);
    const std::vector<scene::RadarSpot> spots = itemSpots();
    for (const scene::RadarMark& mark : scene::radarMarks(viewerOf(*player.tank, *player.camera), tanks, spots)) {
        addSymbols(symbols, mark);
    }
    return symbols;
}

scene::RadarOverlay* radarOf(const PlayerState& player) {
    if (player.camera == nullptr) {
        return nullptr;
    }
    for (const auto& child : player.camera->children) {
        if (auto* radar = dynamic_cast<scene::RadarOverlay*>(child.get())) {
            return radar;
        }
    }
    return nullptr;
}

}  // namespace

bool radarShownAtStart(int bots) {
    return bots > 0;
}

void attachRadar(PlayerState& player, ShaderProgram* uiProgram, bool shown) {
    PlayerState* slot = &player;
    auto radar = std::make_unique<scene::RadarOverlay>(radarDepth, uiProgram, &player.camera,
                                                       [slot] { return radarSymbols(*slot); });
    radar->hidden = !shown;
    player.camera->adopt(std::move(radar));
}

std::optional<bool> toggleRadars() {
    std::vector<scene::RadarOverlay*> radars;
    for (int slot = 0; slot < playerCount && slot < maxPlayers; ++slot) {
        if (scene::RadarOverlay* radar = radarOf(players[slot])) {
            radars.push_back(radar);
        }
    }
    if (radars.empty()) {
        return std::nullopt;
    }
    const bool show = radars.front()->hidden;
    for (scene::RadarOverlay* radar : radars) {
        radar->hidden = !show;
    }
    return show;
}

std::string radarLine(bool shown) {
    return shown ? "Radar: on" : "Radar: off";
}

}  // namespace velkor
