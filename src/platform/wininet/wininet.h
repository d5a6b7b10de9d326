// The WinINet calls the game makes for its two web requests, on libcurl. This header is the
// whole contract of the layer. A request is a GET of an http or https address, made whole
// when it is opened: no redirect is followed, nothing is cached, and it ends at the connect
// timeout or the total timeout of its Internet handle.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace wininet {
struct Handle;
}
using HINTERNET = wininet::Handle*;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
// Milliseconds, as a DWORD: to connect, and (here) for the whole request.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
// Until set: 10 s to connect, 30 s for the whole request.
constexpr DWORD kDefaultConnectTimeoutMs = 10000;
constexpr DWORD kDefaultTotalTimeoutMs = 30000;
// The most of a reply a request keeps; a longer reply ends the transfer there.
constexpr DWORD kReplyKeptBytes = 64 * 1024;

// ERROR_SUCCESS: the machine's network needs no dialling.
DWORD InternetAttemptConnect(DWORD reserved);
// An Internet handle; the agent, the access type, the proxy and the flags are ignored.
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass,
                        DWORD flags);
// Sets one of the two timeouts of an Internet handle; FALSE for any other option or handle.
BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length);
// Makes the request and keeps its reply; null when it cannot be made, when it times out and
// when the server answers with a status other than 2xx. The headers and context are ignored.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers, DWORD headersLength,
                           DWORD flags, std::uintptr_t context);
// Copies the next bytes of the reply, at most toRead; *read 0 at its end. FALSE for a
// handle that is not a request.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);
BOOL InternetCloseHandle(HINTERNET handle);
