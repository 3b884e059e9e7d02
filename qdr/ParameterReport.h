// The battle's parameter table as one plain-text report: every rule value of the battle, section
// by section, each line ending in "\r\n".
#pragma once

#include <string>

class OrderOfBattle;
class ParameterData;

// "a x 100 / b" percent in whole numbers, "Undefined" when b is 0.
std::string Percent(int a, int b);
// otherSideHasFog: the side not to move plays with fog of war (weather chances as words).
std::string ParameterReportText(const ParameterData& p, const OrderOfBattle& oob, bool otherSideHasFog);
