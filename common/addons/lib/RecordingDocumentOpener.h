// A document opener that opens nothing: it records each request, for tests and for
// runs without a desktop.
#pragma once

#include "DocumentOpener.h"

#include <map>

// One program start as it was asked for.
struct ProgramStart {
    std::string program;
    std::vector<std::string> arguments;
};

class RecordingDocumentOpener : public DocumentOpener {
public:
    // Each request is recorded and answered with the result set below (true until set).
    bool OpenDocument(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    // The programs installed with SetProgram; none at first.
    std::optional<std::string> FindProgram(const std::string& name) override;

    const std::vector<std::string>& OpenedDocuments() const { return _documents; }
    const std::vector<ProgramStart>& StartedPrograms() const { return _programs; }
    // A desktop without a program for documents, or a system that starts no program.
    void SetOpensDocuments(bool opens) { _opensDocuments = opens; }
    void SetStartsPrograms(bool starts) { _startsPrograms = starts; }
    // FindProgram answers path for the program's name.
    void SetProgram(const std::string& name, const std::string& path) { _installed[name] = path; }

private:
    std::vector<std::string> _documents;
    std::vector<ProgramStart> _programs;
    std::map<std::string, std::string> _installed;
    bool _opensDocuments = true;
    bool _startsPrograms = true;
};
