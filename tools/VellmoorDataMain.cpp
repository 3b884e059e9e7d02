// The data tool "vellmoor-data" for people who make battles: see docs/tools.md.
#include "VellmoorDataCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunDataTool(arguments, std::cout, std::cerr);
}
