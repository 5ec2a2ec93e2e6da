#pragma once
// Which kind each item model stands for.

#include "game/kind.h"

#include <string>

namespace velkor::scene {

// The kind an item model stands for (None for any other path).
Kind itemKindForModel(const std::string& modelPath);

}  // namespace velkor::scene
