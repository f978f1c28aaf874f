// What every program prints for --version: its name, the project's version
// (the build's QUORVANE_VERSION) and its licence.
#ifndef QUORVANE_HOST_PROGRAM_PROGRAM_VERSION_H
#define QUORVANE_HOST_PROGRAM_PROGRAM_VERSION_H

#include <string>

namespace host {

inline std::string VersionText(const std::string &program) {
    return program + " " QUORVANE_VERSION "\nQuorvane, under the MIT licence: LICENSE in the sources, Doc/Quorvane/LICENSE.txt installed\n";
}

}  // namespace host

#endif
