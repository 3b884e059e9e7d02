// Opens documents with the desktop's program for their kind and starts programs with
// an argument list (never through a shell).
#pragma once

#include "DocumentOpener.h"

class QtDocumentOpener : public DocumentOpener {
public:
    bool OpenDocument(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    std::optional<std::string> FindProgram(const std::string& name) override;
};
