// The recording document opener and the process's installed opener.
#include "RecordingDocumentOpener.h"

#include "ProcessService.h"

// Keeps each request in memory and answers from preset results; the process's opener is this
// recorder until InstallDocumentOpener puts another in its slot.
bool RecordingDocumentOpener::OpenDocument(const std::string& path)
{
    // Recorded before answering, so a request answered false is listed too.
    _documents.push_back(path);
    return _opensDocuments;
}

bool RecordingDocumentOpener::StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    _programs.push_back({program, arguments});
    return _startsPrograms;
}

std::optional<std::string> RecordingDocumentOpener::FindProgram(const std::string& name)
{
    const auto found = _installed.find(name);
    // An unknown name gives no value, which differs from a program installed with an empty path.
    if (found == _installed.end())
        return std::nullopt;
    return found->second;
}

std::shared_ptr<DocumentOpener> InstallDocumentOpener(std::shared_ptr<DocumentOpener> opener)
{
    return ProcessService<DocumentOpener, RecordingDocumentOpener>::Install(std::move(opener));
}

DocumentOpener& CurrentDocumentOpener() { return ProcessService<DocumentOpener, RecordingDocumentOpener>::Current(); }
