#pragma once
// File helpers of the outside services: folders, whole-file reads and the
// crash-safe replacement of a file. Paths use '/' only.
#include <string>
#include <string_view>

namespace zustock::detail {

// Turns every '\' into '/' and drops trailing '/' (a lone "/" stays).
std::string NormalizeFolder(std::string_view folder);

// folder + "/" + name, without doubling a '/' at the end of folder.
std::string JoinPath(std::string_view folder, std::string_view name);

// Creates `folder` and its missing parents (mode 0755). True when the
// folder exists afterwards. Never throws.
bool CreateFolders(const std::string& folder);

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the whole file into `out`. kMissing when the file does not exist,
// kFailed for any other error, for anything but a regular file (a FIFO or
// device is refused without waiting on it) or for a file larger than
// `limit` bytes (`out` is then empty). Never throws.
ReadResult ReadWholeFile(const std::string& path, std::string& out, size_t limit);

// Replaces folder/name with `data` so that a crash at any moment leaves
// either the old or the new contents: the data goes to a unique temporary
// file in the same folder, is flushed to disk, and is renamed over the
// target; the folder entry is then flushed too. On failure the temporary
// file is removed and the target is untouched. Never throws.
bool WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view data);

// Moves folder/name to folder/name + suffix, replacing an older one.
bool MoveAside(const std::string& folder, const std::string& name, const char* suffix);

}  // namespace zustock::detail
