// The simulator's own settings file at the installation's root, Orbiter.cfg:
// this host reads the switches of the optional forces from it, as the
// simulator does ("Key = TRUE" or "FALSE", ';' starting a comment). Other
// keys are the simulator's business and are ignored, as it ignores keys it
// does not know; a switch with another value is an error naming the file and
// the line. No file: the simulator's defaults.
#ifndef QUORVANE_HOST_FILES_ORBITER_CONFIG_H
#define QUORVANE_HOST_FILES_ORBITER_CONFIG_H

#include <string>

#include "world/environment.h"

namespace host {

// Sets the switches the file at `path` names on `forces`; true when the file
// does not exist. False with "FILE:LINE: ..." for a malformed value.
bool ReadOrbiterConfig(const std::string &path, ForceOptions &forces, std::string *error);

// Orbiter.cfg's text, read the same way.
bool ParseOrbiterConfig(const std::string &text, const std::string &name, ForceOptions &forces, std::string *error);

}  // namespace host

#endif
