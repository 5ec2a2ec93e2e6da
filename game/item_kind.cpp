/*
 * Maps item model paths to kinds by exact comparison, so a path must match to the letter,
 * "sissors" included, to give more than Kind::None.
 */
#include "game/item_kind.h"

namespace velkor::scene {

Kind itemKindForModel(const std::string& modelPath) {
    if (modelPath == "content/sissors.obj") {
        return Kind::Scissors;
    }
    if (modelPath == "content/rock.obj") {
        return Kind::Rock;
    }
    if (modelPath == "content/paper.obj") {
        return Kind::Paper;
    }
    if (modelPath == "content/duck.obj") {
        return Kind::Duck;
    }
    return Kind::None;
}

}  // namespace velkor::scene
