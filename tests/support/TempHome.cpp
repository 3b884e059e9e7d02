// Temporary game home folders for tests.
#include "TempHome.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Each object makes its own folder on construction and removes it with all its contents on
// destruction; the file helpers work in binary, so tests can compare exact bytes.
TempHome::TempHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmoor-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name just after
    // this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary home folder");
    }
    _path = pattern;
}

TempHome::~TempHome()
{
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TempHome::WriteFile(const std::string& relativeName, const std::string& contents) const
{
    const std::filesystem::path target = _path / relativeName;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << contents;
    return target.string();
}

std::string TempHome::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
