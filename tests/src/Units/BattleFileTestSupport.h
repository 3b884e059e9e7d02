// Helpers of the battle-file and schedule tests: the fixture battles of every version
// boundary, their map and order of battle installed in the test's home folder, and
// reading and writing a battle from and to text.
#pragma once

#include "BattleBuilder.h"
#include "Forces.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace battletest {

inline std::string FixtureText(const std::string& name)
{
    return TempHome::ReadFile(SourcePath("tests/data/battles/" + name));
}

// "Maps/field.map" (6 x 4) and "OOBs/field.oob" (two nation slots) below the home folder.
inline void InstallFieldFiles()
{
    TestHome().WriteFile("Maps/field.map", FixtureText("Maps/field.map"));
    TestHome().WriteFile("OOBs/field.oob", FixtureText("OOBs/field.oob"));
}

// The paths a battle of a version before 4 relies on, as the engine holds them.
inline void NameFieldFiles(Forces& forces) { forces.SetFilePaths("Maps/field.map", "OOBs/field.oob", ""); }

inline bool ReadText(Forces& forces, const std::string& text, bool upgrade = true)
{
    std::istringstream in(text);
    return forces.Read(in, upgrade, "test.btl");
}

using battlebuilder::Written;

// The text with the first occurrence of from replaced by to; fails the test when from is missing.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in the text";
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The 1-based line on which the first occurrence of part begins.
inline int LineOf(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

} // namespace battletest
