#include "render/shadow_casters.h"

namespace velkor {

ShadowCasterFilter* shadowCasterFilter = nullptr;

const std::vector<ShadowViewer>& shadowViewers() {
    static const std::vector<ShadowViewer> none;
    return shadowCasterFilter != nullptr ? shadowCasterFilter->viewers() : none;
}

}  // namespace velkor
