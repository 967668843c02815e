/*
 * Opens a system library with dlopen and looks up its functions by name, throwing an Error when
 * either fails.
 */
#include "Platform/Core/SharedLibrary.h"

#include "Platform/Core/Error.h"

#include <dlfcn.h>

namespace Platform {

SharedLibrary::SharedLibrary(const std::string& file)
    : _file(file), _handle(dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    // Throwing here means that Address can count on a handle.
    if (!_handle)
        throw Error("Cannot load {}: {}", file, dlerror());
}

void* SharedLibrary::Address(const char* name) const {
    dlerror();
    void* address = dlsym(_handle, name);
    if (!address)
        throw Error("{} has no function {}", _file, name);
    return address;
}

} // namespace Platform
