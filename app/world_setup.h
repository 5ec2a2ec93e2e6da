#pragma once
namespace velkor {

// Creates the render resources and builds the whole world (or the demo scene) with the render
// switches as they are set (the start settings): the start of the first match.
void setupScene();

// Releases what setupScene made: the render resources, then the world (app/world.h), which
// goes in the order shutdown needs.
void releaseWorld();

// Releases the world and builds it again for the current player count and modes, from empty
// player slots (the players were counted again). The render switches stay as they were.
void rebuildWorld();

}  // namespace velkor
