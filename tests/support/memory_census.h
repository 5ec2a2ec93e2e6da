#pragma once
// Where the graphics and sound memory goes: the storage of every live GL texture, buffer and
// renderbuffer and every OpenAL buffer, summed by what it holds. On a software renderer this
// storage lives in the process's own memory, so it explains most of the resident size.

namespace velkor {

struct MemoryCensus {
    // Bytes of image textures (models, ground, sky, particles, lights), all mip levels.
    double textures = 0.0;
    // Bytes of depth textures other than the scene's depth target: the shadow maps and caches.
    double shadowMaps = 0.0;
    // Bytes of the scene framebuffer's targets, the post-processing images and renderbuffers.
    double renderTargets = 0.0;
    // Bytes of GL buffers: vertices, indices, particles, uniform blocks.
    double meshes = 0.0;
    // Bytes of decoded sound in OpenAL buffers.
    double sound = 0.0;
};

// Walks the GL and OpenAL object names of the current contexts (none need be current for
// OpenAL; then sound stays 0).
MemoryCensus takeMemoryCensus();

}  // namespace velkor
