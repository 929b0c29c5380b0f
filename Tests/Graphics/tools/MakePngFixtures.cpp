// Writes the PNG fixtures of the graphics tests into the folder given as the only argument.
#include "support/PngFixtures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_png_fixtures <folder>\n");
        return 2;
    }
    return Zephal::GraphicsTest::WritePngFixtures(argv[1]) ? 0 : 1;
}
