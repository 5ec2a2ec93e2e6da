#include "app/game_loop.h"

int main(int argc, char** argv) {
    return velkor::runGame(argc, argv);
}
