#include "render/shadow_casters.h"

namespace velkor {

ShadowCasterFilter* shadowCasterFilter = nullptr;

const CasterDetail& casterDetail() {
    static const CasterDetail whole;
    return shadowCasterFilter != nullptr ? shadowCasterFilter->detail() : whole;
}

}  // namespace velkor
