#pragma once
// Whether a Wavefront model file ends cut short. A cut file often still imports (its faces up
// to the cut), so the importer alone does not tell; its last line does when the cut falls in
// the middle of a record.

#include <string>
#include <string_view>

namespace velkor::scene {

// Whether the text ends in the middle of a record: its last line has no line break and is a
// record that cannot be whole (a face of fewer than three corners or of corners of different
// forms, a position or normal of fewer than three numbers, a vertex value or index cut inside,
// a keyword without its value). A last line that could be whole is taken as whole, so a sound
// file is never taken for a cut one.
bool endsMidRecord(std::string_view text);

// The same for the file at `path`, of which only the end is read; false when it cannot be read.
bool modelFileEndsMidRecord(const std::string& path);

}  // namespace velkor::scene
