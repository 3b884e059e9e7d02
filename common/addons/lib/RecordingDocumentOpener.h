// A document opener that opens nothing: it records each request, for tests and for
// runs without a desktop.
#pragma once

#include "DocumentOpener.h"

// One program start as it was asked for.
struct ProgramStart {
    std::string program;
    std::vector<std::string> arguments;
};

class RecordingDocumentOpener : public DocumentOpener {
public:
    bool OpenDocument(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;

    const std::vector<std::string>& OpenedDocuments() const { return _documents; }
    const std::vector<ProgramStart>& StartedPrograms() const { return _programs; }

private:
    std::vector<std::string> _documents;
    std::vector<ProgramStart> _programs;
};
