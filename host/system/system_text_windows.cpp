/*
 * Converts between the host's UTF-8 strings and Windows' UTF-16, and turns system error codes and
 * module paths into UTF-8 text. Each conversion first asks the API for the length it needs, then
 * converts into a string of exactly that size.
 */
#include "system_text.h"

#include <vector>

namespace host {

std::wstring Widened(const std::string &text) {
    if (text.empty()) return std::wstring();
    // A count of 0 means the conversion failed; the result is then empty rather than partial.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string Narrowed(const std::wstring &text) {
    if (text.empty()) return std::string();
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], n, nullptr, nullptr);
    return narrow;
}

std::string ErrorText(DWORD code) {
    wchar_t *buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text = n > 0 ? Narrowed(std::wstring(buffer, n)) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    // Trims the line break and final period that system messages end with, so the text fits into a
    // sentence such as "path: message".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

std::string LastErrorText() { return ErrorText(GetLastError()); }

std::string ModuleFileName(HMODULE module) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        // A count equal to the buffer size means the path was cut off; only a smaller count is the
        // full length.
        if (n < buffer.size()) return Narrowed(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 2);  // cut off: try a larger buffer
    }
}

}  // namespace host
