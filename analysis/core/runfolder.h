#pragma once
// The run's folder: names the user wrote are relative to it. The process's
// current folder never changes, so every relative name is resolved here first.
#include <string>

namespace kelvor {

// `name` resolved against `folder`: an absolute name, an empty one, or any
// name when there is no run folder yet stays as it is.
std::string inrunfolder(const std::string& folder, const std::string& name);

// The folder part of `path` (up to its last "/"), resolved against `folder`;
// "" when `path` has no folder part.
std::string folderof(const std::string& folder, const std::string& path);

}  // namespace kelvor
