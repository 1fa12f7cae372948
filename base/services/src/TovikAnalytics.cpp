/*
 * Builds level names by appending the decimal number to a fixed prefix.
 */
#include "base/services/TovikAnalytics.h"

namespace Tovik::Base {

std::string TovikAnalytics::LevelToString(int level) { return "Level_" + std::to_string(level); }

}  // namespace Tovik::Base
