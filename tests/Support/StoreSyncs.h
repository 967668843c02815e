#pragma once

#include <chrono>

namespace Testing {

/// Watches the syncs that make a small store's file durable (a ".json" file written whole and moved into place),
/// while it lives: it counts those made on the thread that made it, and can make each of them take a while, as a
/// player's slow disk does. Other syncs, those of the save's database among them, go on as usual.
class StoreSyncs {
public:
    explicit StoreSyncs(std::chrono::milliseconds wait = {});
    ~StoreSyncs();
    StoreSyncs(const StoreSyncs&) = delete;

    /// The syncs made on this object's thread so far.
    int OnThisThread() const;
    /// The syncs made on any thread so far.
    int All() const;
};

} // namespace Testing
