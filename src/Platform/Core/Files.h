#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

/// The file's bytes. Throws an `Error` that names the file and the reason.
std::string ReadFile(const std::filesystem::path& path);
/// The bytes of a plain file of at most `maxBytes`, read without waiting on what is not one. Throws an `Error` that
/// names the file when it is anything else (a pipe, a device, a folder) or larger, before reading any of it.
std::string ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);
/// At most `count` of its bytes from `offset`; fewer at its end. Throws as `ReadFile` does.
std::string ReadFilePart(const std::filesystem::path& path, std::uint64_t offset, std::size_t count);

/// Replaces the file so that a crash or a power cut leaves either the old content or the new, readable by the owner
/// only. Creates missing folders. Throws an `Error` and leaves the old file when it cannot.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

/// Makes the renames and removals in a folder durable.
void SyncFolder(const std::filesystem::path& folder);

} // namespace Platform
