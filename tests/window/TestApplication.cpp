// The window tests' application object; its platform comes from QT_QPA_PLATFORM
// (offscreen under ctest). It is made on first use and destroyed once the tests are done,
// before the other statics go (Qt frees its font and device caches then).
#include "TestApplication.h"

#include <gtest/gtest.h>

namespace {

QApplication* application = nullptr;

class ApplicationEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_window_tests";
    static char* argv[] = {name, nullptr};
    if (application == nullptr)
        application = new QApplication(argc, argv);
    return *application;
}

void ProcessPendingEvents()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}
