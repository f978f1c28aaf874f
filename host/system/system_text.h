// Text at the boundary to Windows' wide-character functions: the host keeps
// paths and messages in UTF-8.
#ifndef QUORVANE_HOST_SYSTEM_SYSTEM_TEXT_H
#define QUORVANE_HOST_SYSTEM_SYSTEM_TEXT_H

#if defined(_WIN32)

#include <string>

#include "host_interface.h"

namespace host {

std::wstring Widened(const std::string &text);
std::string Narrowed(const std::wstring &text);

// The system's message for GetLastError(), or for the given error code.
std::string LastErrorText();
std::string ErrorText(DWORD code);

// The full path of a loaded module's file (null: the program's own).
std::string ModuleFileName(HMODULE module);

}  // namespace host

#endif
#endif
