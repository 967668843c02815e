#pragma once

#include "GameBase/Namespaces.h"

#include <string>
#include <utility>
#include <vector>

namespace GameLogic {

/// Picks one of several ids, each with a chance in proportion to its weight.
class RandomMachine {
public:
    using Weights = std::vector<std::pair<std::string, int>>;

    RandomMachine() = default;
    explicit RandomMachine(Weights weights) : _weights(std::move(weights)) {}

    /// An id that is already there keeps its place and takes the new weight.
    void AddWeight(const std::string& id, int weightValue);
    int GetTotalWeight() const;

    /// The first id when nothing has any weight; the empty text when there are no ids.
    std::string GetRanId() const;

private:
    Weights _weights;
};

} // namespace GameLogic
