/*
 * Makes a web request in one blocking call and then serves its reply from memory. Both kinds of
 * HINTERNET are the same Handle: the request flag tells an Internet handle, which carries the
 * timeouts, from a request, which carries the reply and a read position. InternetOpenUrlA runs the
 * whole transfer through Perform, so InternetReadFile never waits on the network.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/wininet/wininet.h"

namespace wininet {

struct Handle {
  bool request = false;
  // An Internet handle's timeouts.
  DWORD connectTimeoutMs = kDefaultConnectTimeoutMs;
  DWORD totalTimeoutMs = kDefaultTotalTimeoutMs;
  // A request's reply and how much of it was read.
  std::string reply;
  std::size_t readPosition = 0;
};

namespace {

// Takes only what still fits: with 65000 bytes kept and 1000 arriving, 536 are appended and 0 is
// returned, which makes libcurl stop with a write error.
std::size_t KeepReply(char* data, std::size_t size, std::size_t count, void* context) {
  auto& reply = *static_cast<std::string*>(context);
  const std::size_t bytes = size * count;
  const std::size_t room = kReplyKeptBytes - reply.size();
  reply.append(data, std::min(bytes, room));
  // Returning less than was given ends the transfer.
  return bytes <= room ? bytes : 0;
}

bool Perform(const Handle& internet, const char* url, std::string& reply) {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* curl = ready ? curl_easy_init() : nullptr;
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(internet.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(internet.totalTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepReply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // A write error with a full reply is the cut made by KeepReply and counts as success. The status
  // is checked apart, because libcurl reports a 404 as CURLE_OK here; a redirect, not being
  // followed, fails the same test.
  const bool ended = result == CURLE_OK || (result == CURLE_WRITE_ERROR && reply.size() == kReplyKeptBytes);
  return ended && status >= 200 && status < 300;
}

}  // namespace
}  // namespace wininet

DWORD InternetAttemptConnect(DWORD) { return 0; }

HINTERNET InternetOpenA(const char*, DWORD, const char*, const char*, DWORD) { return new wininet::Handle; }

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length) {
  if (!internet || internet->request || !buffer || length != sizeof(DWORD)) return FALSE;
  DWORD value = 0;
  std::memcpy(&value, buffer, sizeof value);
  if (option == INTERNET_OPTION_CONNECT_TIMEOUT) {
    internet->connectTimeoutMs = value;
  } else if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) {
    internet->totalTimeoutMs = value;
  } else {
    return FALSE;
  }
  return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char*, DWORD, DWORD, std::uintptr_t) {
  if (!internet || internet->request || !url) return nullptr;
  auto* request = new wininet::Handle;
  request->request = true;
  if (!wininet::Perform(*internet, url, request->reply)) {
    delete request;
    return nullptr;
  }
  return request;
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  if (!request || !request->request || !read || (!buffer && toRead)) return FALSE;
  // readPosition never passes the reply's size, so the subtraction cannot wrap. A 10-byte reply
  // read 8 at a time gives 8, 2 and then 0.
  const std::size_t count = std::min<std::size_t>(toRead, request->reply.size() - request->readPosition);
  if (count) std::memcpy(buffer, request->reply.data() + request->readPosition, count);
  request->readPosition += count;
  *read = static_cast<DWORD>(count);
  return TRUE;
}

// An Internet handle and its requests can be closed in any order, as a request keeps no pointer to
// the handle it was opened with.
BOOL InternetCloseHandle(HINTERNET handle) {
  if (!handle) return FALSE;
  delete handle;
  return TRUE;
}
