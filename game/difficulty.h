#pragma once

namespace velkor {

// How well the computer tanks play.
enum class Difficulty { Easy, Normal, Hard };

}  // namespace velkor
