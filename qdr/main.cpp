// Vellmoor's program entry. The main window is not built yet: for now the program
// sets up its start-up values in the current folder (the game's home) and says so.
#include "Logging.h"
#include "Startup.h"

#include <cstdio>
#include <filesystem>

int main()
{
    InitStartupValues(std::filesystem::current_path().string());
    logit(2, false, 1, 1, __FILE__, __LINE__, __func__, "%s %s startup", ProgramName(), "0.1");
    std::puts("Vellmoor: the game window is not built yet; the battle engine is in progress.");
    return 0;
}
