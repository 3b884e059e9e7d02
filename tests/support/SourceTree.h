// Where the tests find the files of the source tree (fixtures, the bundled battle).
#pragma once

#include <string>

// relative joined to the source tree's root folder.
std::string SourcePath(const std::string& relative);
