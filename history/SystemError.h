#pragma once

#include <cstring>
#include <string>

namespace history {

// "what path: the system's reason" for an error number, the form of every
// failure the history's file code reports.
inline std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace history
