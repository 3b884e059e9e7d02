// Vellmoor's program entry: the application object does the work.
#include "Application.h"

int main(int argc, char** argv)
{
    return Application(argc, argv).Run();
}
