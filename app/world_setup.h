#pragma once
namespace velkor {

// Creates the render resources and builds the whole world (or the demo scene).
void setupScene();

// Releases what setupScene made, in the order shutdown needs: programs and lists, the arena,
// the scene tree (whose bodies leave the physics world), the clock, and the physics owner last.
void releaseWorld();

// Releases the world and builds it again for the current player count and modes, from empty
// player slots (the players were counted again).
void rebuildWorld();

}  // namespace velkor
