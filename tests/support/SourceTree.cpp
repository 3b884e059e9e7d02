// Finding files of the source tree from a test program.
#include "SourceTree.h"

#include <cstdlib>

std::string SourcePath(const std::string& relative)
{
    // CTest passes the root in the environment; a test program started by hand falls back
    // to the root it was built from.
    const char* fromEnvironment = std::getenv("VELLMOOR_SOURCE_DIR");
    const std::string root = fromEnvironment ? fromEnvironment : VELLMOOR_BUILT_FROM;
    return root + "/" + relative;
}
