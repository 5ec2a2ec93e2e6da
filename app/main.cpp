#include "app/game_loop.h"
#include "app/huge_pages.h"
#include "app/software_filtering.h"

int main(int argc, char** argv) {
    velkor::restartWithHugePages(argv);
    velkor::requestCheapSoftwareFiltering();
    return velkor::runGame(argc, argv);
}
