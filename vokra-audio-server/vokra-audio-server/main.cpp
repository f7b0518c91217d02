#include "vokra/audio_server/run.hpp"

int main(int argc, char** argv) { return vokra::audio_server::audio_server_main(argc, argv); }
