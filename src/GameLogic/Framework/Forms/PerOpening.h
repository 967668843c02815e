#pragma once

#include <functional>
#include <vector>

namespace GameLogic {

template <class State>
class PerOpening;

/// Until when a `PerOpening` member keeps what an opening put in it.
enum class Forgotten {
    /// It is made afresh just before the next opening; the close and what runs after it still read it.
    AtNextOpening,
    /// Also once the close has run whole, for a value that the close forgets: the data of a dialog that is answered
    /// once, a flag that reads false while the form is shut.
    AtClose,
};

/// What is opened more than once and keeps `PerOpening` members: a form, a plot scene. It calls
/// `RenewOpeningStates` just before each opening, and a new opening starts from their first values; a form calls
/// `ForgetClosingStates` once its close has run.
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
    /// Makes those afresh that are `Forgotten::AtClose`.
    void ForgetClosingStates() {
        for (const auto& renew : _renewAtClose)
            renew();
    }

private:
    template <class>
    friend class PerOpening;

    std::vector<std::function<void()>> _renewAtOpen;
    std::vector<std::function<void()>> _renewAtClose;
};

/// What one opening knows (its flags, the data it was opened with, a request on its way, where a talk has got to): a
/// value that is made afresh just before each opening, so that nothing of an earlier opening is left and nothing is
/// reset by hand.
///
///     struct Shown { UIWinData data; bool claimed = false; };
///     PerOpening<Shown> _shown{this};       // read and written as _shown->claimed
///
/// It keeps its value after the close, for what runs then, unless it is `Forgotten::AtClose`. A handle that it holds
/// (a timer, a coroutine) is only forgotten when it is made afresh: what must end with the opening is started with the
/// opening as its owner.
template <class State>
class PerOpening {
public:
    explicit PerOpening(OpeningStates* holder, Forgotten forgotten = Forgotten::AtNextOpening) {
        holder->_renewAtOpen.push_back([this] { _state = State(); });
        if (forgotten == Forgotten::AtClose)
            holder->_renewAtClose.push_back([this] { _state = State(); });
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
