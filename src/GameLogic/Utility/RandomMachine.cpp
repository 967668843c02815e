/*
 * Draws an id by walking the list in order and taking each weight off one random number until it
 * falls below zero.
 */
#include "GameLogic/Utility/RandomMachine.h"

#include "Platform/Core/Random.h"

namespace GameLogic {

void RandomMachine::AddWeight(const std::string& id, int weightValue) {
    if (const auto known = std::ranges::find(_weights, id, &Weights::value_type::first); known != _weights.end())
        known->second = weightValue;
    else
        _weights.emplace_back(id, weightValue);
}

int RandomMachine::GetTotalWeight() const {
    int total = 0;
    for (const auto& [id, weight] : _weights)
        total += weight;
    return total;
}

std::string RandomMachine::GetRanId() const {
    if (const int total = GetTotalWeight(); total > 0) {
        int draw = Random::Shared().Range(0, total);
        // Weights 2, 3 and 5 total 10: a draw of 4 becomes 2, then -1, and gives the second id. A
        // zero weight cannot take the draw below zero.
        for (const auto& [id, weight] : _weights) {
            draw -= weight;
            if (draw < 0)
                return id;
        }
    }
    return _weights.empty() ? std::string() : _weights.front().first;
}

} // namespace GameLogic
