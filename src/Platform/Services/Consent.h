#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform {

/// Asks the player, where the law wants it, whether ads may use their data. Callbacks may come on any thread.
class Consent {
public:
    enum class Status { Unknown, NotRequired, Required, Obtained };
    enum class PrivacyOptions { Unknown, NotRequired, Required };

    struct State {
        Status status = Status::Unknown;
        bool isFormAvailable = false;
        bool canRequestAds = false;
        /// Whether the player must be offered a way to change their answer.
        PrivacyOptions privacyOptions = PrivacyOptions::Unknown;
    };

    struct Failure {
        static constexpr int NoCode = -1;

        int code = NoCode;
        std::string message;
    };

    using Done = std::function<void(std::optional<Failure>)>;

    virtual ~Consent() = default;

    /// Before `Update` has ended, the state of the last run.
    virtual State Current() const = 0;
    virtual void Update(Done done) = 0;
    virtual void ShowFormIfRequired(Done done) = 0;
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
};

/// For providers that send nothing anywhere: there is nothing to ask, and every step ends at once.
class ConsentNotRequired : public Consent {
public:
    State Current() const override { return {Status::NotRequired, false, true, PrivacyOptions::NotRequired}; }
    void Update(Done done) override { done(std::nullopt); }
    void ShowFormIfRequired(Done done) override { done(std::nullopt); }
    void ShowPrivacyOptionsForm(Done done) override { done(std::nullopt); }
};

} // namespace Platform
