#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace GameLogic {

// The maps that stored objects may hold.
using IntIntDictionary = std::map<int, int>;
using IntStringDictionary = std::map<int, std::string>;
using LongLongDictionary = std::map<int64_t, int64_t>;
using StringIntDictionary = std::map<std::string, int>;
using StringStringDictionary = std::map<std::string, std::string>;

} // namespace GameLogic
