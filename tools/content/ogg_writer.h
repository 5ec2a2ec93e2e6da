#pragma once

#include "audio_dsp.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velkor::content {

// Ogg Vorbis bytes of a mono signal. The stream's serial number is fixed by the caller, so
// the same signal gives the same bytes on every run.
std::vector<uint8_t> encodeOgg(const Signal& signal, uint32_t serial);

void writeOgg(const std::filesystem::path& path, const Signal& signal);

}  // namespace velkor::content
