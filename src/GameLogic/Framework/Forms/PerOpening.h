#pragma once

#include <functional>
#include <vector>

namespace GameLogic {

template <class State>
class PerOpening;

/// What is opened more than once and keeps `PerOpening` members: a form, a plot scene. It calls
/// `RenewOpeningStates` just before each opening, and a new opening starts from their first values.
class OpeningStates {
protected:
    OpeningStates() = default;
    OpeningStates(const OpeningStates&) = delete;
    OpeningStates& operator=(const OpeningStates&) = delete;
    ~OpeningStates() = default;

    /// Makes every `PerOpening` member afresh, in the order they were declared.
    void RenewOpeningStates() {
        for (const auto& renew : _renewAtOpen)
            renew();
    }

private:
    template <class>
    friend class PerOpening;

    std::vector<std::function<void()>> _renewAtOpen;
};

/// What one opening knows (its flags, the data it was opened with, a request on its way, where a talk has got to): a
/// value that is made afresh just before each opening, so that nothing of an earlier opening is left and nothing is
/// reset by hand.
///
///     struct Shown { UIWinData data; bool claimed = false; };
///     PerOpening<Shown> _shown{this};       // read and written as _shown->claimed
///
/// It keeps its value after the close, for what runs then. A handle that it holds (a timer, a coroutine) is only
/// forgotten when it is made afresh: what must end with the opening is started with the opening as its owner.
template <class State>
class PerOpening {
public:
    explicit PerOpening(OpeningStates* holder) {
        holder->_renewAtOpen.push_back([this] { _state = State(); });
    }
    PerOpening(const PerOpening&) = delete;
    PerOpening& operator=(const PerOpening&) = delete;

    State& operator*() { return _state; }
    const State& operator*() const { return _state; }
    State* operator->() { return &_state; }
    const State* operator->() const { return &_state; }

private:
    State _state{};
};

} // namespace GameLogic
