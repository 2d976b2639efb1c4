#pragma once
// Characters as a component holds them: the system's text is UTF-8 on Linux and the ANSI code
// page on Windows (Windows-1252 in the tests' Wine prefix).

#include <string>

namespace vcltest {

#ifdef _WIN32
inline const std::string kSystemEAcute = "\xE9";  // é
inline const std::string kSystemEuro = "\x80";    // €
inline const std::string kSystemNTilde = "\xF1";  // ñ
#else
inline const std::string kSystemEAcute = "\xC3\xA9";
inline const std::string kSystemEuro = "\xE2\x82\xAC";
inline const std::string kSystemNTilde = "\xC3\xB1";
#endif
// Characters Windows-1252 has no byte for, as the system's text (UTF-8; Linux only).
inline const std::string kUtf8Cyrillic = "\xD0\x96";  // Ж

}  // namespace vcltest
