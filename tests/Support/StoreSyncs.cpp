/*
 * Replaces fsync for the whole program and counts, and can slow, the syncs of files whose names
 * mark them as store drafts. The hook has no object to refer to, so the state is global and one
 * watcher can live at a time.
 */
#include "Support/StoreSyncs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace Testing {
namespace {

std::atomic<bool> watching = false;
std::atomic<int> all = 0;
std::atomic<int> onWatcher = 0;
std::atomic<long> waitMilliseconds = 0;
std::atomic<std::thread::id> watcher;

bool IsStoreDraft(int descriptor) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length <= 0)
        return false;
    const std::string_view name(target, static_cast<std::size_t>(length));
    // Matches a name such as "settings.json.1.new", but not "settings.json" or "save.db".
    return name.ends_with(".new") && name.find(".json.") != std::string_view::npos;
}

} // namespace

StoreSyncs::StoreSyncs(std::chrono::milliseconds wait) {
    all = 0;
    onWatcher = 0;
    waitMilliseconds = wait.count();
    watcher = std::this_thread::get_id();
    // Set last, so that a sync on another thread does not count before the counters and the
    // watcher are ready.
    watching = true;
}

StoreSyncs::~StoreSyncs() {
    watching = false;
    waitMilliseconds = 0;
}

int StoreSyncs::OnThisThread() const {
    return onWatcher;
}

int StoreSyncs::All() const {
    return all;
}

} // namespace Testing

// Every sync of the test programs comes through here, and goes on to the kernel as it would have.
extern "C" int fsync(int descriptor) {
    using namespace Testing;
    if (watching && IsStoreDraft(descriptor)) {
        ++all;
        if (std::this_thread::get_id() == watcher)
            ++onWatcher;
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds.load()));
    }
    // Goes straight to the system call, since calling fsync here would call this function again.
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}
