/*
 * Gives each GL object name a single owner that deletes it on destruction, reset or move
 * assignment. One template holds the name, and a small deleter type for each kind of object
 * supplies the matching GL call. The gen functions create a name and return it already owned.
 * Creating and deleting both need the right GL context to be current, so handles must be gone
 * before their context is.
 */
#pragma once
// Move-only owners of OpenGL object names. A name of 0 is the empty state and is never deleted.

#include <GL/glew.h>

#include <utility>

namespace velkor::gl {

// The deleter is part of the type, so a buffer handle cannot be assigned to a texture handle, and
// a handle stores nothing but the name.
template <typename Deleter>
class Handle {
public:
    Handle() = default;
    // Explicit, so that a bare name does not become owned, and later deleted, by accident.
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // The source is left at 0, so its destructor deletes nothing.
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Moving a handle onto itself leaves its name untouched.
        if (this != &other) {
            reset(std::exchange(other.id_, 0));
        }
        return *this;
    }
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Deletes the name held before taking the new one. With no argument the handle ends up empty.
    void reset(GLuint id = 0) {
        if (id_ != 0) {
            Deleter{}(id_);
        }
        id_ = id;
    }
    // Gives the name up without deleting it; the caller must delete it from then on.
    GLuint release() { return std::exchange(id_, 0); }

private:
    GLuint id_ = 0;
};

struct BufferDeleter { void operator()(GLuint id) const { glDeleteBuffers(1, &id); } };
struct TextureDeleter { void operator()(GLuint id) const { glDeleteTextures(1, &id); } };
struct VertexArrayDeleter { void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); } };
struct FramebufferDeleter { void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); } };
struct QueryDeleter { void operator()(GLuint id) const { glDeleteQueries(1, &id); } };
struct TransformFeedbackDeleter { void operator()(GLuint id) const { glDeleteTransformFeedbacks(1, &id); } };
struct ProgramDeleter { void operator()(GLuint id) const { glDeleteProgram(id); } };

using Buffer = Handle<BufferDeleter>;
using Texture = Handle<TextureDeleter>;
using VertexArray = Handle<VertexArrayDeleter>;
using Framebuffer = Handle<FramebufferDeleter>;
using Query = Handle<QueryDeleter>;
using TransformFeedback = Handle<TransformFeedbackDeleter>;
using Program = Handle<ProgramDeleter>;

inline Buffer genBuffer() { GLuint id = 0; glGenBuffers(1, &id); return Buffer(id); }
inline Texture genTexture() { GLuint id = 0; glGenTextures(1, &id); return Texture(id); }
inline VertexArray genVertexArray() { GLuint id = 0; glGenVertexArrays(1, &id); return VertexArray(id); }
inline Framebuffer genFramebuffer() { GLuint id = 0; glGenFramebuffers(1, &id); return Framebuffer(id); }
inline Query genQuery() { GLuint id = 0; glGenQueries(1, &id); return Query(id); }
inline TransformFeedback genTransformFeedback() { GLuint id = 0; glGenTransformFeedbacks(1, &id); return TransformFeedback(id); }

// One filter for magnifying and minifying, and coordinates clamped to the edge in every direction.
inline void filterAndClamp(GLuint texture, GLint filter) {
    // These calls take the texture by name and leave the bindings alone. The texture object must
    // already exist, and a name from glGenTextures becomes one only once it is bound.
    glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, filter);
    glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, filter);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTextureParameteri(texture, wrap, GL_CLAMP_TO_EDGE);
    }
}

}  // namespace velkor::gl
