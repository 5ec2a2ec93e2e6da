#pragma once
// A GL capability (face culling, say) switched on or off for a scope and put back as it was
// when the scope ends.

#include <GL/glew.h>

namespace velkor::gl {

class ScopedCapability {
public:
    ScopedCapability(GLenum capability, bool enabled) : capability_(capability), was_(glIsEnabled(capability)) {
        set(enabled);
    }
    ~ScopedCapability() { set(was_ == GL_TRUE); }
    ScopedCapability(const ScopedCapability&) = delete;
    ScopedCapability& operator=(const ScopedCapability&) = delete;

private:
    void set(bool enabled) const {
        if (enabled) {
            glEnable(capability_);
        } else {
            glDisable(capability_);
        }
    }

    GLenum capability_;
    GLboolean was_;
};

}  // namespace velkor::gl
