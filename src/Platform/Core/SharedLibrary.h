#pragma once

#include <string>

namespace Platform {

/// A library of the system that is loaded when first needed rather than with the program: each one linked in, with all
/// that it needs in turn, is mapped and bound before the first line of `main`, and some take dozens of others along.
/// It stays loaded for the rest of the process.
class SharedLibrary {
public:
    /// `file` is the library's name as the system's loader knows it ("libcurl.so.4"). Throws when it cannot be loaded.
    explicit SharedLibrary(const std::string& file);
    SharedLibrary(const SharedLibrary&) = delete;

    /// The function of that name; throws when the library lacks it. Write `Find<decltype(&curl_easy_init)>(...)`.
    template <class Function>
    Function Find(const char* name) const {
        return reinterpret_cast<Function>(Address(name));
    }

private:
    void* Address(const char* name) const;

    std::string _file;
    void* _handle = nullptr;
};

} // namespace Platform
