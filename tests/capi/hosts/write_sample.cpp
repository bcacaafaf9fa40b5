// The hosts' sample: the bundled form file and jobs database, written into the folder given.
#include "teststand/SampleData.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    kg::teststand::writeSampleData(argv[1]);
    return 0;
}
