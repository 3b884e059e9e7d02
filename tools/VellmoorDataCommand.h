// The command line of the data tool "vellmoor-data": its subcommands, options and usage
// text, run over the operations of VellmoorData.h.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit codes of the tool.
enum DataToolExit : int {
    DataToolSuccess = 0,    // the command did what it was asked
    DataToolFileError = 1,  // a file was refused or could not be written; the error names it
    DataToolUsageError = 2, // the command line was wrong; the usage text follows the error
};

// Runs the tool on its arguments (the program name left out): the report goes to out,
// errors and the usage text to err. Answers a DataToolExit.
int RunDataTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The usage text, ending in a newline.
std::string DataToolUsage();
