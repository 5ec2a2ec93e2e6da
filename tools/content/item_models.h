#pragma once

#include "mesh.h"

#include <filesystem>

namespace velkor::content {

// Items spin about +y at their origin; each model is centred there and reaches no further
// than itemReach from it, inside the 2.5 m pick-up sphere.
inline constexpr float itemReach = 2.3f;

Mesh scissorsItem();
Mesh rockItem();
Mesh paperItem();
Mesh duckItem();

// Writes sissors.obj, rock.obj, paper.obj and duck.obj with their material libraries.
void writeItemModels(const std::filesystem::path& folder);

}  // namespace velkor::content
