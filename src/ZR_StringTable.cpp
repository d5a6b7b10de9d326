#include "ZR_StringTable.h"

namespace {

struct Entry {
  int id;
  const char* text;
};

// The paths and queries of the two web requests, after the web server's base address;
// each %s and %d is a value put in by the request.
constexpr Entry kEntries[] = {
    {kStringHallOfFameRequest, "/cgi-bin/vask_hof_add.pl?eml=%s&sc=%d&lvl=%d"},
    {kStringSignUpRequest,
     "/cgi-bin/serv_reg.pl?NEW=1&PROECT=vaskdrift&EMAIL=%s&FIRST_NAME=%s&LAST_NAME=%s&COUNTRY=%s&CITY=%s"},
};

}  // namespace

std::string LoadStringEntry(int id, std::size_t maxLength) {
  for (const Entry& entry : kEntries) {
    if (entry.id == id) return std::string(entry.text).substr(0, maxLength);
  }
  return {};
}
