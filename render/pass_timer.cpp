/*
 * Holds the pointer through which pass markers reach a profiler, and gives each pass its name for
 * reports.
 */
#include "render/pass_timer.h"

namespace velkor {

PassTimer* passTimer = nullptr;

const char* renderPassName(RenderPass pass) {
    switch (pass) {
    case RenderPass::ShadowMaps: return "shadow maps";
    case RenderPass::Scene: return "scene";
    case RenderPass::Ssao: return "ssao";
    case RenderPass::Bloom: return "bloom";
    case RenderPass::Composition: return "composition";
    case RenderPass::DepthCopy: return "depth copy";
    case RenderPass::Sky: return "sky";
    case RenderPass::Particles: return "particles";
    case RenderPass::Overlay: return "overlay";
    }
    // Reached only by a value outside the enumerators, each of which returns above.
    return "unknown";
}

}  // namespace velkor
