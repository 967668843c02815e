#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// What the game asks of the system around it. A run that no window has attached one to gets a shell that keeps its
/// clipboard in memory and opens nothing.
class Shell {
public:
    virtual ~Shell() = default;

    virtual std::string ReadClipboard() = 0;
    virtual void WriteClipboard(const std::string& text) = 0;
    virtual bool Open(const std::string& url) = 0;

    /// `shell` must outlive the run.
    static void Attach(Shell& shell);
};

namespace Clipboard {
std::string Text();
void SetText(std::string_view text);
} // namespace Clipboard

/// Hands an http, https or mailto address to the player's browser or mail program. False, with a warning in the log,
/// for any other address or when the system refuses.
bool OpenUrl(std::string_view url);

} // namespace Platform
