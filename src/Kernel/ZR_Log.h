// The run log: one text file written by every subsystem through GlobalLog. Every write
// flushes at once, so the log is for rare events, never per-frame output. A log that has
// grown past kLogSizeLimit bytes is emptied, at opening or before the next write; the
// lines that open and close a session are written as they come, so they stay together.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr long kLogSizeLimit = 100000;

// The word naming the build's edition in each run's header line.
inline constexpr char kLogEditionWord[] = "FULL";

class CZR_Log {
 public:
  // Keeps the path (composed the game's way, converted when the file is opened) and the
  // program's file version; opens nothing yet.
  explicit CZR_Log(std::string path);
  // Closes the log; clears GlobalLog when it points here.
  virtual ~CZR_Log();
  CZR_Log(const CZR_Log&) = delete;
  CZR_Log& operator=(const CZR_Log&) = delete;

  // Opens the file for appending (emptied when longer than the limit, created when
  // missing), makes this log GlobalLog and writes the dash line and the run header.
  // A file that cannot be opened leaves the log closed; nothing is reported.
  void Open();
  // Writes the closing line and the dash line and closes the file.
  void Close();

  // Writes the text unchanged; nothing when the log is closed or the text is null.
  CZR_Log& Write(const char* text);
  CZR_Log& Write(const std::string& text);
  CZR_Log& WriteInt(std::int32_t value);   // "%d"
  CZR_Log& WriteHex(std::uint32_t value);  // "0x%x"
  CZR_Log& WriteFloat(float value);        // "%.3f"

  bool IsOpen() const { return m_file != nullptr; }
  const std::string& Path() const { return m_path; }
  // The program's file version, "%d.%d.%d.%d".
  const std::string& Version() const { return m_version; }

 private:
  void Reopen(const char* mode);
  // Writes and flushes the text when a file is open, without the size check.
  void Put(std::string_view text);

  std::FILE* m_file = nullptr;
  std::string m_path;
  std::string m_version;
};

// The open run log, or null; every writer does nothing while it is null.
extern CZR_Log* GlobalLog;

// Writes the line (ending in a line break) to GlobalLog and to standard error, for a fault
// the player must hear of: standard error begins it with the program's name.
void ReportFault(const std::string& line);

// Writes "D3DX exception in %s line %d\n" to GlobalLog.
void LogD3DXException(const char* file, int line);
