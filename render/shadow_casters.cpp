/*
 * Defines the shared filter pointer and passes viewer queries on to it.
 */
#include "render/shadow_casters.h"

namespace velkor {

ShadowCasterFilter* shadowCasterFilter = nullptr;

const std::vector<ShadowViewer>& shadowViewersFor(const void* caster) {
    // Static, because a reference to it is returned.
    static const std::vector<ShadowViewer> none;
    return shadowCasterFilter != nullptr ? shadowCasterFilter->viewersFor(caster) : none;
}

}  // namespace velkor
