// The kernel's exceptions, thrown and caught by value, and the process-wide record of the
// last one constructed. The top-level handler runs after the stack has unwound, so every
// construction also copies its facts into GlobalLastException, which is what it reads.
// Exceptions and the record own copies of their texts; a text that was given as null
// stays absent (std::nullopt).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The facts of the most recently constructed exception; all absent, zero and false at start.
struct LastExceptionRecord {
  std::optional<std::string> message;  // every construction
  std::optional<std::string> file;     // every construction: the base name
  std::int32_t line = 0;               // every construction
  bool applicationError = false;       // fatal constructions only, like the three below
  bool driverError = false;
  bool directXTooOld = false;
  std::optional<std::string> userMessage;

  // The report of ExceptionReportText for these facts.
  std::string ReportText() const;
};

extern LastExceptionRecord GlobalLastException;

// "Line %d in module %s throw exception:\n%s", or without ":\n%s" when there is no message;
// an empty text when there is no file.
std::string ExceptionReportText(std::int32_t line, const std::optional<std::string>& file,
                                const std::optional<std::string>& message);

class CZR_Exeption {
 public:
  // file is the thrower's source path; the exception keeps its base name (the part after
  // the last backslash or slash). file and message may be null.
  CZR_Exeption(const char* file, std::int32_t line, const char* message);
  virtual ~CZR_Exeption() = default;

  // The report text of this exception (see ExceptionReportText).
  virtual std::string GetText() const;

  const std::optional<std::string>& Message() const { return m_message; }
  const std::optional<std::string>& UserMessage() const { return m_userMessage; }
  const std::optional<std::string>& File() const { return m_file; }
  std::int32_t Line() const { return m_line; }
  bool IsApplicationError() const { return m_applicationError; }
  bool IsDriverError() const { return m_driverError; }
  bool IsDirectXTooOld() const { return m_directXTooOld; }
  bool IsFatal() const { return m_fatal; }

 protected:
  std::optional<std::string> m_userMessage;
  bool m_applicationError = false;
  bool m_driverError = false;
  bool m_directXTooOld = false;
  std::optional<std::string> m_message;
  bool m_fatal = false;
  std::int32_t m_line = 0;
  std::optional<std::string> m_file;
};

// The failure that ends the program; its three flags choose the final dialog (application
// error, driver error, DirectX too old) and the user message is the dialog's text.
class CZR_FatalExeption : public CZR_Exeption {
 public:
  CZR_FatalExeption(const char* message, const char* userMessage, const char* file,
                    std::int32_t line, bool applicationError, bool driverError, bool directXTooOld);
};

// Throw helpers that fill the source file and line of the throw.
#define ZR_THROW(message) throw CZR_Exeption(__FILE__, __LINE__, (message))
#define ZR_THROW_FATAL(message, userMessage, applicationError, driverError, directXTooOld)  \
  throw CZR_FatalExeption((message), (userMessage), __FILE__, __LINE__, (applicationError), \
                          (driverError), (directXTooOld))
