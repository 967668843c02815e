#pragma once

namespace GameProto::Operator {

/// Adds to the number under `key` of a standard map or a message's map field, and returns the new number.
template <class Map>
auto AddValueOnKey(Map& map, int key, typename Map::mapped_type value) {
    return map[key] += value;
}

} // namespace GameProto::Operator
