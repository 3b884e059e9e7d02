// A fresh game home folder under the system's temporary folder, removed again
// when the object goes away.
#pragma once

#include <filesystem>
#include <string>

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

    // Writes a text file below the home folder, creating its folders.
    std::string WriteFile(const std::string& relativeName, const std::string& contents) const;
    // The whole contents of a file, empty when it cannot be read.
    static std::string ReadFile(const std::string& path);

private:
    std::filesystem::path _path;
};

// The home folder that the test program set up before running any test: the log
// files of every test go to its "Logs" folder.
const TempHome& TestHome();
