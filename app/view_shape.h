#pragma once
// Every view keeps the shape of its region: when the window's size or the split changes, the
// players' cameras and overlays are given what a world built for that window would have.

namespace velkor {

// Refits the projection and overlay of every player that has a camera to a window of this
// size. A window without a size (minimised) keeps the last shapes.
void fitViewsToWindow(int width, int height);

}  // namespace velkor
