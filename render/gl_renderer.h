#pragma once
// The name the GL driver gives the renderer of the current context ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "NVIDIA GeForce GTX 1060/PCIe/SSE2"); empty when the driver names none.

#include <string>

namespace velkor {

std::string glRendererName();

}  // namespace velkor
