/*
 * Calls restartWithHugePages first, then returns runGame's result as the exit code.
 */
#include "app/game_loop.h"
#include "app/huge_pages.h"

int main(int argc, char** argv) {
    velkor::restartWithHugePages(argv);
    return velkor::runGame(argc, argv);
}
