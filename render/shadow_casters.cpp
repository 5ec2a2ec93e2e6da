#include "render/shadow_casters.h"

namespace velkor {

ShadowCasterFilter* shadowCasterFilter = nullptr;

}  // namespace velkor
