#include <cstdio>
#include <cstdlib>

#include "vokra/audio_server/run.hpp"

int main(int argc, char** argv) {
    const int status = vokra::audio_server::audio_server_main(argc, argv);
    // Detached threads (hijack input, TCP clients, bus workers) and the bus
    // client may still be running: leave without tearing down what they use.
    std::fflush(nullptr);
    std::_Exit(status);
}
