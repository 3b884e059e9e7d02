// Test program entry: every test process gets its own home folder with a "Logs"
// folder, so log lines never land in the source tree and tests never share files.
#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

const TempHome& TestHome()
{
    static TempHome home;
    return home;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InitStartupValues(TestHome().Path().string());
    return RUN_ALL_TESTS();
}
