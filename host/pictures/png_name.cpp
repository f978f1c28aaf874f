/*
 * Checks, ignoring case, whether a path ends in ".png" by lowering each of its last four
 * characters and comparing them.
 */
#include <cctype>

#include "picture_png.h"

namespace host {

bool IsPngName(const std::string &path) {
    const std::string suffix = ".png";
    if (path.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

}  // namespace host
