// Linked into sanitized programs only.
//
// SDL unloads the graphics driver when the last window goes. The driver's globals go with it, and the leak checker
// would then report everything that they pointed to. With the driver left in place, only real leaks are reported.
extern "C" int dlclose(void*) {
    return 0;
}
