#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Core/Pace.h"

#include <functional>
#include <memory>

namespace Platform {

/// One state of the application, such as loading or being at home. A new object is made for every visit, so what it
/// owns ends when it is left.
class Procedure : public Object {
protected:
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLeave() {}

    friend class ProcedureMachine;
};

/// Runs one procedure at a time.
class ProcedureMachine : public Object {
public:
    ProcedureMachine();

    static ProcedureMachine& Instance();

    /// Leaves the current procedure and enters a new `T` before the next update, so never inside the caller; that
    /// frame comes at the full rate. Of several requests the last holds.
    template <std::derived_from<Procedure> T, class... Args>
    void ChangeTo(Args&&... args) {
        _next = std::make_unique<T>(std::forward<Args>(args)...);
        Pace::KeepFullRate();
    }

    /// Empty when the current procedure is not a `T`.
    template <class T = Procedure>
    Ref<T> Current() const {
        return Ref<Procedure>(_current.get()).As<T>();
    }

private:
    void Update();

    std::unique_ptr<Procedure> _current;
    std::unique_ptr<Procedure> _next;
};

} // namespace Platform
