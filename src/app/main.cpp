// The game binary. The platform layer and the scenes are being built; until they land this prints
// what the build offers.
#include <cstdio>

int main() {
    std::printf("Tintwork: the foundation is built (scene, frame loop, workers, logging).\n"
                "Run `make test` to exercise it; the window and the game arrive with the platform layer.\n");
    return 0;
}
