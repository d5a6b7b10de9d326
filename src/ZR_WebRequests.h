// The game's two web requests, GET requests to the web server whose base address is the
// setting "web-base-address": the sign-up and a hall-of-fame entry. Personal data goes only
// over HTTPS (plain HTTP only to a loopback address, and only when the setting
// "web-plain-http-loopback" is 1) and is never written to the run log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The request templates, from the string table at start-up (at most 511 characters each).
extern std::string GlobalHallOfFameRequestFormat;
extern std::string GlobalSignUpRequestFormat;
void LoadRequestFormats();

// The longest address a request is made with.
inline constexpr std::size_t kMaxRequestAddress = 1023;
// The most of a reply that is read.
inline constexpr std::size_t kMaxReplyRead = 1024;

// At least 4 characters, a first "@" and a first "." that are neither the first nor the
// last character; blanks count as characters.
bool IsValidEmail(std::string_view text);
// The text without blanks (character 32).
std::string StripSpaces(std::string_view text);
// Every byte but letters, digits, '-', '.', '_' and '~' as '%' and two upper-case hex digits.
std::string PercentEncoded(std::string_view text);
// The template with each "%s" and "%d", in order, replaced by the next value, by
// concatenation: any other '%' stays as it stands, a marker without a value is dropped and
// values beyond the markers are ignored.
std::string FilledTemplate(std::string_view format, const std::vector<std::string>& values);

// The address of a request: the base address setting and the filled template. None when
// no usable base address is set (no https, or plain http where it is not allowed) or when
// the address would be longer than kMaxRequestAddress.
std::optional<std::string> RequestAddress(std::string_view format, const std::vector<std::string>& values);

// The sign-up; true when the server accepted it: a reply of 13 bytes or more whose byte 12
// is '0'.
bool SendSignUp(const std::string& firstName, const std::string& lastName, const std::string& email,
                const std::string& city, const std::string& country);
// A hall-of-fame entry; true when the server accepted it: a reply whose first byte is '0'.
bool SubmitHallOfFame(const std::string& email, std::int32_t score, std::int32_t level);
