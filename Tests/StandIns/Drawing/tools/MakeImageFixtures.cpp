// Writes the image reader's fixtures (a file of every format beside its damaged and hostile forms)
// into the folder given as the only argument: the corpus of the image reader's fuzz target.
#include "support/ImageReaderCases.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_image_fixtures <folder>\n");
        return 2;
    }
    return Zephal::DrawingTest::WriteImageReaderCorpus(argv[1]) ? 0 : 1;
}
