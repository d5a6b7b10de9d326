/*
 * Writes the run log and reports faults. Open starts a session and Close ends it; between them
 * each Write checks the file's size and passes its text to Put, which writes and flushes. Reopen
 * swaps the stream, both at opening and when the log has outgrown its limit.
 */
#include "Kernel/ZR_Log.h"

#include <sys/stat.h>

#include "Kernel/ZR_FormatString.h"
#include "platform/win32/win32.h"

CZR_Log* GlobalLog = nullptr;

namespace {

constexpr char kDashLine[] = "---------------------------------------------------------\n";

// The length of the file at the path, or -1 when there is none.
long long FileLength(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return info.st_size;
}

}  // namespace

CZR_Log::CZR_Log(std::string path) : m_path(std::move(path)) {
  win32::FileVersion version = win32::ProgramFileVersion();
  m_version =
      FormatString("%d.%d.%d.%d", version.major, version.minor, version.build, version.revision);
}

CZR_Log::~CZR_Log() {
  Close();
  // Another log may have been opened since and taken GlobalLog over; that one must stay.
  if (GlobalLog == this) GlobalLog = nullptr;
}

void CZR_Log::Open() {
  // A missing file has length -1, so it is opened with "a", which creates it. A file of exactly
  // 100000 bytes is still kept.
  Reopen(FileLength(win32::ResolvePath(m_path)) > kLogSizeLimit ? "w" : "a");
  GlobalLog = this;
  Put(kDashLine);
  Put(std::string("BEGIN ") + kLogEditionWord + " " +
      FormatString("SESSION: %s %s\n", m_version.c_str(), DateTimeText(true).c_str()));
}

void CZR_Log::Close() {
  if (!m_file) return;
  Put(FormatString("END SESSION: %s %s\n", m_version.c_str(), DateTimeText(true).c_str()));
  Put(kDashLine);
  std::fclose(m_file);
  m_file = nullptr;
}

void CZR_Log::Reopen(const char* mode) {
  if (m_file) std::fclose(m_file);
  m_file = std::fopen(win32::ResolvePath(m_path).c_str(), mode);
  // The write position of an append stream is where the size check reads the length.
  if (m_file) std::fseek(m_file, 0, SEEK_END);
}

void CZR_Log::Put(std::string_view text) {
  if (!m_file) return;
  std::fwrite(text.data(), 1, text.size(), m_file);
  std::fflush(m_file);
}

CZR_Log& CZR_Log::Write(const char* text) {
  if (!m_file || !text) return *this;
  // The size is checked before the text is added, so one write can pass the limit and the next one
  // empties the file. The emptied file gets no new session header.
  if (std::ftell(m_file) > kLogSizeLimit) Reopen("w");
  Put(text);
  return *this;
}

CZR_Log& CZR_Log::Write(const std::string& text) { return Write(text.c_str()); }

CZR_Log& CZR_Log::WriteInt(std::int32_t value) { return Write(FormatString("%d", value)); }

CZR_Log& CZR_Log::WriteHex(std::uint32_t value) { return Write(FormatString("0x%x", value)); }

CZR_Log& CZR_Log::WriteFloat(float value) { return Write(FormatString("%.3f", value)); }

// Standard error gets the line even when no log is open.
void ReportFault(const std::string& line) {
  if (GlobalLog) GlobalLog->Write(line);
  std::fprintf(stderr, "%s: %s", win32::ProgramBaseName().c_str(), line.c_str());
  std::fflush(stderr);
}

void LogD3DXException(const char* file, int line) {
  if (GlobalLog)
    GlobalLog->Write(FormatString("D3DX exception in %s line %d\n", file ? file : "", line));
}
