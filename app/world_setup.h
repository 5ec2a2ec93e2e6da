#pragma once
namespace velkor {

// Creates the render resources and builds the whole world (or the demo scene).
void setupScene();

}  // namespace velkor
