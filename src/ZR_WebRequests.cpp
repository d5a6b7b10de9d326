/*
 * Builds a GET address from the base address setting and a template, fetches it through WinInet
 * and judges the reply by a single character. LoadRequestFormats must run before either request,
 * since the templates are empty until then. Text values are percent-encoded before they reach
 * FilledTemplate, which inserts them unchanged. An unusable base address, an address that is too
 * long and a failed read each come back as an empty optional, which the two senders turn into
 * false.
 */
#include "ZR_WebRequests.h"

#include <cctype>

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_Settings.h"
#include "ZR_StringTable.h"
#include "platform/wininet/wininet.h"

std::string GlobalHallOfFameRequestFormat;
std::string GlobalSignUpRequestFormat;

namespace {

constexpr std::size_t kMaxRequestFormat = 511;

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  // Digits and dots alone are taken as an address; a name such as 127.example.com is refused,
  // since it could resolve to another machine.
  return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The base address when it may carry personal data: scheme and host (with a port), https,
// or http to a loopback host where the setting allows it.
std::optional<std::string> UsableBaseAddress() {
  const std::string base = SettingText(kSettingWebBaseAddress, "");
  const bool secure = base.starts_with("https://");
  const bool plain = base.starts_with("http://");
  if (!secure && !plain) {
    if (GlobalLog) GlobalLog->Write("web: no https base address is set (web-base-address in Settings.txt)\n");
    return std::nullopt;
  }
  const std::string_view authority = std::string_view(base).substr(secure ? 8 : 7);
  // An '@' would turn the text before it into a user name and make the host something else. A
  // trailing slash is refused too; the templates bring their own.
  if (authority.empty() || authority.find_first_of("/?#@ \t") != std::string_view::npos) {
    if (GlobalLog) GlobalLog->Write("web: the base address must be a scheme and a host only\n");
    return std::nullopt;
  }
  if (plain) {
    // A colon is the port's only if no ']' follows it: localhost:8080 gives localhost, [::1]:8080
    // gives [::1], and [::1] stays whole, its last colon being part of the address.
    const std::size_t portColon = authority.rfind(':');
    const std::string_view host =
        portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos
            ? authority.substr(0, portColon)
            : authority;
    if (SettingNumber(kSettingWebPlainHttpLoopback, 0) != 1 || !IsLoopbackHost(host)) {
      if (GlobalLog) GlobalLog->Write("web: plain http is refused; the base address needs https\n");
      return std::nullopt;
    }
  }
  return base;
}

// Opens the address and reads the reply until it ends or kMaxReplyRead bytes came; none
// when the request or a read fails.
std::optional<std::string> Fetch(const std::string& address) {
  HINTERNET internet = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!internet) return std::nullopt;
  // The timeouts are set on the session before the request is opened, so that the request inherits
  // them.
  const DWORD connectMs = static_cast<DWORD>(SettingNumber(kSettingWebConnectTimeoutMs, kDefaultConnectTimeoutMs));
  const DWORD totalMs = static_cast<DWORD>(SettingNumber(kSettingWebTotalTimeoutMs, kDefaultTotalTimeoutMs));
  InternetSetOptionA(internet, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
  InternetSetOptionA(internet, INTERNET_OPTION_RECEIVE_TIMEOUT, &totalMs, sizeof totalMs);
  HINTERNET request = InternetOpenUrlA(internet, address.c_str(), nullptr, 0, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  if (!request) {
    InternetCloseHandle(internet);
    return std::nullopt;
  }
  std::string reply(kMaxReplyRead, '\0');
  std::size_t received = 0;
  bool failed = false;
  // A read may bring fewer bytes than asked for: after 600, the next goes to offset 600 and asks
  // for 424. A successful read of 0 bytes is the end; a longer reply is cut at the limit and does
  // not count as failed.
  while (received < kMaxReplyRead) {
    DWORD read = 0;
    if (!InternetReadFile(request, reply.data() + received, static_cast<DWORD>(kMaxReplyRead - received), &read)) {
      failed = true;
      break;
    }
    if (read == 0) break;
    received += read;
  }
  InternetCloseHandle(internet);
  InternetCloseHandle(request);
  if (failed) return std::nullopt;
  // Dropping the zero filling lets the callers' size tests count received bytes only.
  reply.resize(received);
  return reply;
}

}  // namespace

void LoadRequestFormats() {
  GlobalHallOfFameRequestFormat = LoadStringEntry(kStringHallOfFameRequest, kMaxRequestFormat);
  GlobalSignUpRequestFormat = LoadStringEntry(kStringSignUpRequest, kMaxRequestFormat);
}

bool IsValidEmail(std::string_view text) {
  if (text.size() < 4) return false;
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || at == text.size() - 1) return false;
  const std::size_t dot = text.find('.');
  // The first dot may stand on either side of the '@': a.b@c passes, while a@b. fails because its
  // dot is last.
  return dot != std::string_view::npos && dot != 0 && dot != text.size() - 1;
}

std::string StripSpaces(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : text) {
    // The byte is unsigned because isalnum is undefined for most negative values and the shift
    // must give 0 to 15: byte 0xC3 becomes %C3, a blank %20.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) && byte < 0x80) {
      result += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      result += c;
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0xF];
    }
  }
  return result;
}

std::string FilledTemplate(std::string_view format, const std::vector<std::string>& values) {
  std::string result;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
      // Inserted values are not scanned for markers, so the '%' of an encoded value stays as it
      // is.
      if (next < values.size()) result += values[next];
      ++next;
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

std::optional<std::string> RequestAddress(std::string_view format, const std::vector<std::string>& values) {
  std::optional<std::string> base = UsableBaseAddress();
  if (!base) return std::nullopt;
  std::string address = *base + FilledTemplate(format, values);
  if (address.size() > kMaxRequestAddress) {
    if (GlobalLog) GlobalLog->Write("web: a request address is too long; not sent\n");
    return std::nullopt;
  }
  return address;
}

bool SendSignUp(const std::string& firstName, const std::string& lastName, const std::string& email,
                const std::string& city, const std::string& country) {
  if (InternetAttemptConnect(0) != 0) return false;
  // The values follow the template's order, e-mail first and city last, not that of the
  // parameters.
  const std::optional<std::string> address =
      RequestAddress(GlobalSignUpRequestFormat, {PercentEncoded(email), PercentEncoded(firstName),
                                                 PercentEncoded(lastName), PercentEncoded(country),
                                                 PercentEncoded(city)});
  if (!address) return false;
  const std::optional<std::string> reply = Fetch(*address);
  // The size is tested before byte 12 is read; a shorter reply counts as a refusal.
  return reply && reply->size() >= 13 && (*reply)[12] == '0';
}

bool SubmitHallOfFame(const std::string& email, std::int32_t score, std::int32_t level) {
  const std::optional<std::string> address = RequestAddress(
      GlobalHallOfFameRequestFormat, {PercentEncoded(email), std::to_string(score), std::to_string(level)});
  if (!address) return false;
  const std::optional<std::string> reply = Fetch(*address);
  return reply && !reply->empty() && (*reply)[0] == '0';
}
