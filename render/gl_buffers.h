#pragma once
// Filling GL buffers from arrays and vectors, and feeding vertex attributes from them.

#include "render/gl_handle.h"

#include <cstdint>
#include <iterator>

namespace velkor::gl {

// Copies `data` (an array or a vector) into `buffer`, which stays bound to `target`.
template <typename Range>
void fillBuffer(GLenum target, GLuint buffer, const Range& data, GLenum usage = GL_STATIC_DRAW) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(std::size(data) * sizeof(*std::data(data))), std::data(data), usage);
}

// A new buffer holding `data`, left bound to `target`.
template <typename Range>
Buffer staticBuffer(GLenum target, const Range& data) {
    Buffer buffer = genBuffer();
    fillBuffer(target, buffer.get(), data);
    return buffer;
}

// Points the bound vertex array's attribute `index` at tightly packed floats in `buffer`,
// `components` per vertex; the buffer stays bound as the array buffer.
inline void attachFloats(GLuint index, GLuint buffer, GLint components) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Where index `firstIndex` of a bound element buffer of 32-bit indices starts, as the draw calls
// take it.
inline const void* indexOffset(std::uint32_t firstIndex) {
    return reinterpret_cast<const void*>(std::uintptr_t{firstIndex} * sizeof(std::uint32_t));
}

}  // namespace velkor::gl
