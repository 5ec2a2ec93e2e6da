/*
 * Keeps the current master volume in one static value and sends each change through apply, so the
 * stored volume and the engine's gain move together.
 */
#include "app/volume_control.h"

#include "core/game_state.h"
#include "app/master_volume.h"
#include "audio/sound_engine.h"

#include <iostream>

namespace velkor {

namespace {

MasterVolume volume;

void apply(MasterVolume next) {
    volume = next;
    // Without an engine the volume is still stored, and later steps start from it.
    if (soundEngine != nullptr) {
        soundEngine->setMasterVolume(gainOf(volume));
    }
}

}  // namespace

void applyStartVolume(int percent, bool muted) {
    apply({percent, muted});
}

void changeVolume(int steps) {
    apply(steppedVolume(volume, steps));
    std::cout << volumeLine(volume) << std::endl;
}

void toggleMute() {
    apply(toggledMute(volume));
    std::cout << volumeLine(volume) << std::endl;
}

}  // namespace velkor
