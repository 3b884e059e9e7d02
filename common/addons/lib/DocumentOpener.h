// Opening a document with the desktop's own program and starting a program with an
// argument list, behind a replaceable interface: the platform layer installs the real
// one; until then nothing is opened and each request is only recorded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Opens the file at path with the program the desktop uses for its kind.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Starts program with these arguments, each passed as it is (no shell).
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The path of the program of that name on the search path; nothing when it is not there.
    virtual std::optional<std::string> FindProgram(const std::string& name) = 0;
};

// Makes opener the process's document opener (null: a fresh RecordingDocumentOpener);
// returns the one it replaces.
std::shared_ptr<DocumentOpener> InstallDocumentOpener(std::shared_ptr<DocumentOpener> opener);
DocumentOpener& CurrentDocumentOpener();
