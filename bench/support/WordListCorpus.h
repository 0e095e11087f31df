// A synthetic completion word list shaped like a game API: kind TAB name TAB parameters.
#pragma once

#include <string>
#include <vector>

namespace bench {

// `count` item entries, the same for the same count and seed.
std::vector<std::string> MakeWordListItems(int count, unsigned seed = 1);

} // namespace bench
