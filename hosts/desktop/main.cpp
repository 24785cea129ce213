#include <cstdio>
#include <cstring>

#include "lace/lace.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: orvanta [--headless] [--help]\n");
            return 0;
        }
    }
    lace::log("orvanta: nothing to run yet");
    return 0;
}
