// Linked into sanitized programs only (AddressSanitizer and ThreadSanitizer).
//
// SDL unloads the graphics driver when the last window goes. The driver's globals go with it, and the leak checker
// would then report everything that they pointed to. With the driver left in place, only real leaks are reported,
// and ThreadSanitizer can still name the driver in what it reports, which its suppressions go by.
extern "C" int dlclose(void*) {
    return 0;
}

// When no window can be opened, SDL gives up on the display without closing its message-bus connection, whose
// buffers the bus library keeps for the life of the process. That is the library's own, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
