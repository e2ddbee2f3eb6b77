#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes bytes to a new file beside path and renames it over path, so that a
// reader finds the old content or the new, never half of it. The new file
// keeps the old one's permissions: a data link file may hold a password.
// A symbolic link stays in place; the file it points to is replaced.
// When the folder takes no new file from this user but the file itself is
// writable (a system-wide install), the file is rewritten in place and synced.
// Returns the reason (UTF-8) when it fails; path is then left as it was.
std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes);
