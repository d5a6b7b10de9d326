// The program's settings: "Settings.txt" beside the program, one "name = value" a line,
// '#' beginning a comment line. Read once, at the first question; a missing file or name
// gives the caller's default. Texts are taken as they stand, blanks around them dropped.
#pragma once

#include <string>

// The settings the program reads, with what they hold.
inline constexpr char kSettingWebBaseAddress[] = "web-base-address";  // scheme and host, no slash at the end
// 1 lets the web requests use plain HTTP to this machine's loopback addresses (a local test
// server); every other request needs HTTPS.
inline constexpr char kSettingWebPlainHttpLoopback[] = "web-plain-http-loopback";
inline constexpr char kSettingWebConnectTimeoutMs[] = "web-connect-timeout-ms";
inline constexpr char kSettingWebTotalTimeoutMs[] = "web-total-timeout-ms";
inline constexpr char kSettingDirectXPage[] = "directx-download-page";

std::string SettingText(const char* name, const std::string& fallback);
// A decimal integer setting; the default for a value that is not one.
long SettingNumber(const char* name, long fallback);

// Reads the file again at the next question (after GlobalProgramDir changed, or the file).
void ForgetSettings();
