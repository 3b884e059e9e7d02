// Test program entry: every test process gets its own home folder with a "Logs"
// folder, so log lines never land in the source tree and tests never share files, and
// every test runs inside a ProcessGlobals guard, so that it holds in any order.
#include "ProcessGlobals.h"
#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

const TempHome& TestHome()
{
    static TempHome home;
    return home;
}

namespace {

// The guard of the running test. A process that exits in the middle of a test (the child of
// a death test) leaves it alone: by then the globals it would restore may be gone.
ProcessGlobals* runningTestGuard = nullptr;

// The guard lives from before the fixture is made until after it is gone.
class RestoreGlobalsAfterEachTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { runningTestGuard = new ProcessGlobals; }
    void OnTestEnd(const testing::TestInfo&) override
    {
        delete runningTestGuard;
        runningTestGuard = nullptr;
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InitStartupValues(TestHome().Path().string());
    testing::UnitTest::GetInstance()->listeners().Append(new RestoreGlobalsAfterEachTest);
    return RUN_ALL_TESTS();
}
