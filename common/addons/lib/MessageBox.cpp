// MessageBoxX, the box type helpers and the process's message sink.
#include "MessageBox.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "ProcessService.h"

namespace {

using MessageSinks = ProcessService<MessageSink, ScriptedMessageSink>;

const char* const BoxFunction = "MessageBoxX";

// Takes the caller's line, so that the entries from before and after the box can be told apart in
// the log.
void TraceAutoScrollPause(int line)
{
    if (_loglevel >= 2) {
        logit(LogEngine, false, SeverityDebug, 0, __FILE__, line, BoxFunction, "in %s(), _pause_auto_scrollX %d",
              BoxFunction, static_cast<int>(_pause_auto_scrollX));
    }
}

} // namespace

int MessageBoxX(const char* text, const char* caption, unsigned type)
{
    if (_loglevel >= 3) {
        logit(LogEngine, false, SeverityTrace, 2021, __FILE__, __LINE__, BoxFunction, "entering %s()", BoxFunction);
    }
    TraceAutoScrollPause(__LINE__);
    // A null text or caption becomes an empty string here, so no null pointer is passed to Show.
    const int answer = CurrentMessageSink().Show(text != nullptr ? text : "", caption != nullptr ? caption : "", type,
                                                 BoxOwner::ActiveWindow);
    // Logged again once Show has returned, so that a change of the flag while the box was up can
    // be seen.
    TraceAutoScrollPause(__LINE__);
    if (_loglevel >= 3) {
        logit(LogEngine, false, SeverityTrace, 2022, __FILE__, __LINE__, BoxFunction, "exiting %s()", BoxFunction);
    }
    return answer;
}

// The sink installed here also receives the boxes that logit shows, not just those of MessageBoxX.
std::shared_ptr<MessageSink> InstallMessageSink(std::shared_ptr<MessageSink> sink)
{
    return MessageSinks::Install(std::move(sink));
}

MessageSink& CurrentMessageSink() { return MessageSinks::Current(); }
