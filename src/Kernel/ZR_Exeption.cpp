/*
 * Builds exceptions and, in the same constructors, copies their facts into GlobalLastException, so
 * a report can still be made once the exception object is gone. The base constructor records
 * message, file and line, and the fatal one then adds its flags and user message. Both report
 * methods share one formatter.
 */
#include "Kernel/ZR_Exeption.h"

LastExceptionRecord GlobalLastException;

namespace {

std::optional<std::string> CopyText(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

// The part of a source path after its last separator; the game's paths use backslashes,
// this system's compiler gives slashes.
std::optional<std::string> BaseName(const char* path) {
  if (!path) return std::nullopt;
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    // Each separator moves the start past itself, so the last one wins: "a\b/c.cpp" gives "c.cpp",
    // a path without separators stays whole, and one that ends in a separator gives an empty text,
    // not an absent one.
    if (*c == '\\' || *c == '/') name = c + 1;
  }
  return std::string(name);
}

}  // namespace

std::string ExceptionReportText(std::int32_t line, const std::optional<std::string>& file,
                                const std::optional<std::string>& message) {
  if (!file) return {};
  std::string text = "Line " + std::to_string(line) + " in module " + *file + " throw exception";
  if (message) text += ":\n" + *message;
  return text;
}

std::string LastExceptionRecord::ReportText() const {
  return ExceptionReportText(line, file, message);
}

CZR_Exeption::CZR_Exeption(const char* file, std::int32_t line, const char* message)
    : m_message(CopyText(message)), m_line(line), m_file(BaseName(file)) {
  // Only this constructor writes the record; copying an exception leaves it alone.
  GlobalLastException.message = m_message;
  GlobalLastException.file = m_file;
  GlobalLastException.line = m_line;
}

std::string CZR_Exeption::GetText() const { return ExceptionReportText(m_line, m_file, m_message); }

CZR_FatalExeption::CZR_FatalExeption(const char* message, const char* userMessage, const char* file,
                                     std::int32_t line, bool applicationError, bool driverError,
                                     bool directXTooOld)
    : CZR_Exeption(file, line, message) {
  m_userMessage = CopyText(userMessage);
  m_applicationError = applicationError;
  m_driverError = driverError;
  m_directXTooOld = directXTooOld;
  m_fatal = true;
  // The base constructor has already stored message, file and line, so only the fatal facts are
  // left to copy.
  GlobalLastException.applicationError = applicationError;
  GlobalLastException.driverError = driverError;
  GlobalLastException.directXTooOld = directXTooOld;
  GlobalLastException.userMessage = m_userMessage;
}
