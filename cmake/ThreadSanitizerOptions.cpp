// Linked into programs built with ThreadSanitizer only.
//
// Any report ends the program with a failing status, so that a race fails the test that ran into it. The
// suppressions name only libraries that are not built here; the file says why each one is there. Options given in
// TSAN_OPTIONS are read after these and win.
extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:print_suppressions=0:suppressions=" QH_TSAN_SUPPRESSIONS;
}
