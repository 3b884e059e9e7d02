// Programs started by the document opener get their arguments as a list, untouched
// by any shell.
#include "Auxiliary.h"
#include "QtDocumentOpener.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDocumentOpener, ArgumentsReachTheProgramUnchanged)
{
    TempHome home;
    const std::string out = home / "arguments.txt";
    const std::vector<std::string> arguments = {"a b", "x;y", "$HOME", "'q' \"r\""};
    std::vector<std::string> command = {"-c", R"(printf '%s\n' "$@" > "$0.part" && mv "$0.part" "$0")", out};
    command.insert(command.end(), arguments.begin(), arguments.end());

    ASSERT_TRUE(QtDocumentOpener().StartProgram("/bin/sh", command));
    ASSERT_TRUE(WaitForFile(out.c_str(), std::chrono::seconds(30)));
    EXPECT_EQ(TempHome::ReadFile(out), "a b\nx;y\n$HOME\n'q' \"r\"\n");
}

TEST(QtDocumentOpener, MissingProgramFails)
{
    TempHome home;
    EXPECT_FALSE(QtDocumentOpener().StartProgram(home / "no-such-program", {}));
}

} // namespace
