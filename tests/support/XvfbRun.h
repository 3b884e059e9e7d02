// Runs a test again on a real X server: the test program starts an Xvfb of its own and calls
// itself there on Qt's X11 platform, and inside that run performs the check.
#pragma once

struct XvfbRun {
    const char* suite;     // the test's suite, for the child's filter
    const char* marker;    // the environment variable that tells the child from the parent
    const char* screen;    // the server's screen, e.g. "1280x800x24"
    const char* leaksFile; // the name of the leak suppressions written for the child
};

// In the parent, runs the test named name of run.suite on its own X server and expects it to
// pass (skipped where Xvfb is missing); in the child, calls check.
void OnTheServer(const XvfbRun& run, const char* name, void (*check)());
