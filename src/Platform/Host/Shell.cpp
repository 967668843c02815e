#include "Platform/Host/Shell.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <array>

namespace Platform {

namespace {

class MemoryShell final : public Shell {
public:
    std::string ReadClipboard() override { return _clipboard; }
    void WriteClipboard(const std::string& text) override { _clipboard = text; }
    bool Open(const std::string&) override { return false; }

private:
    std::string _clipboard;
};

struct ShellSlot {
    MemoryShell fallback;
    Shell* current = &fallback;
};

PerRun<ShellSlot> slot;

} // namespace

void Shell::Attach(Shell& shell) {
    slot->current = &shell;
}

std::string Clipboard::Text() {
    return slot->current->ReadClipboard();
}

void Clipboard::SetText(std::string_view text) {
    slot->current->WriteClipboard(std::string(text));
}

bool OpenUrl(std::string_view url) {
    // Addresses come from settings and from the server, and the system's opener would as gladly run a local file.
    static constexpr std::array Schemes{"http://", "https://", "mailto:"};
    const bool allowed = std::ranges::any_of(Schemes, [&](const char* scheme) { return url.starts_with(scheme); }) &&
                         std::ranges::none_of(url, [](unsigned char c) { return c < ' '; });
    if (allowed && slot->current->Open(std::string(url)))
        return true;
    // What follows the question mark may be the player's own data.
    Log::Warning("Could not open the address \"{}\"", url.substr(0, url.find('?')));
    return false;
}

} // namespace Platform
