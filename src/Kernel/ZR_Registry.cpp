/*
 * Keeps named byte values under key paths, in memory while open and in a text file between runs.
 * Create must come first: it loads the whole file, and until it succeeds the reads and writes
 * return false. Writes change only the map; Flush, Close and Delete put it in the file. Each save
 * rewrites everything, so the other keys in the file are loaded and carried along.
 */
#include "Kernel/ZR_Registry.h"

#include <strings.h>

#include <fstream>
#include <sstream>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "platform/win32/win32.h"

// The store file holds one line per key, "K<tab>path", each followed by one line per value,
// "V<tab>name<tab>bytes in hexadecimal".
namespace {

constexpr std::size_t kReadBuffer = 2048;

// Names and paths are kept on lines of tab-separated fields.
bool IsStorable(const std::string& text) { return text.find_first_of("\t\r\n") == std::string::npos; }

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 15]);
  }
  return text;
}

// Takes lower-case digits only, as Hex writes them; -1 for anything else.
int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends as it goes, so after a false result the vector may hold the bytes before the bad digit.
bool Unhex(const std::string& text, std::vector<std::uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = Digit(text[i]), low = Digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

// The key and the keys under it.
bool IsWithin(const std::string& path, const std::string& key) {
  // The backslash test keeps siblings out: for the key A\B, the path A\B\C is within but A\BC is
  // not. The size comparison comes first so that the index exists.
  return strcasecmp(path.c_str(), key.c_str()) == 0 ||
         (path.size() > key.size() && path[key.size()] == '\\' &&
          strncasecmp(path.c_str(), key.c_str(), key.size()) == 0);
}

}  // namespace

// Under this order "Sound" and "SOUND" are the same entry.
bool CZR_Registry::NoCase::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

CZR_Registry::CZR_Registry(std::string storePath, std::string keyPath)
    : m_storePath(std::move(storePath)), m_keyPath(std::move(keyPath)) {}

// Saves if still open, but drops the result; a caller who needs it calls Close itself.
CZR_Registry::~CZR_Registry() { Close(); }

bool CZR_Registry::Create() {
  if (!IsStorable(m_keyPath)) return false;
  // Replaces the map, so calling Create on an open registry discards writes not yet saved.
  Load();
  // Adds an empty key if there is none and keeps the values of an existing one.
  m_keys[m_keyPath];
  // Open only if the file could be written, so an unwritable store shows up here.
  m_open = Save();
  return m_open;
}

bool CZR_Registry::Close() {
  if (!m_open) return false;
  const bool saved = Save();
  // Closed even when the save failed; a second Close returns false and writes nothing.
  m_open = false;
  m_keys.clear();
  return saved;
}

bool CZR_Registry::Flush() { return m_open && Save(); }

bool CZR_Registry::Delete() {
  if (!m_open) return false;
  for (auto key = m_keys.begin(); key != m_keys.end();) {
    // Erasing invalidates the iterator, so the loop continues from the one erase returns.
    key = IsWithin(key->first, m_keyPath) ? m_keys.erase(key) : std::next(key);
  }
  const bool saved = Save();
  // The registry is closed along with its key, and needs Create before further use.
  m_open = false;
  m_keys.clear();
  return saved;
}

bool CZR_Registry::WriteString(const char* name, const char* value) {
  const std::string text = value ? value : "";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The terminating zero is stored too: "ab" becomes 61 62 00, and a null value becomes a single
  // zero byte.
  bytes.push_back(0);
  return WriteValue(name, std::move(bytes));
}

bool CZR_Registry::WriteByte(const char* name, std::uint8_t value) { return WriteValue(name, {value}); }

bool CZR_Registry::WriteWord(const char* name, std::uint16_t value) {
  // Low byte first: 0x1234 is stored as 34 12, the order ReadValue expects.
  return WriteValue(name, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

bool CZR_Registry::WriteDword(const char* name, std::uint32_t value) {
  return WriteValue(name, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
}

// The writers above pass at least one byte, and must: Load rejects a value line without digits.
bool CZR_Registry::WriteValue(const char* name, std::vector<std::uint8_t> bytes) {
  if (!m_open || !name || !IsStorable(name)) return false;
  m_keys[m_keyPath][name] = std::move(bytes);
  return true;
}

bool CZR_Registry::ReadString(const char* name, std::string& value) const {
  if (!m_open || !name) return false;
  // Used without a test for end, because Create adds the key and it stays while the registry is
  // open.
  const auto key = m_keys.find(m_keyPath);
  const auto found = key->second.find(name);
  if (found == key->second.end()) return false;
  std::string text(found->second.begin(), found->second.end());
  // Without a zero byte, find gives npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  // Longer strings are cut to 2047 characters.
  if (text.size() > kReadBuffer - 1) text.resize(kReadBuffer - 1);
  value = std::move(text);
  return true;
}

bool CZR_Registry::ReadValue(const char* name, std::size_t size, std::uint32_t& value) const {
  if (!m_open || !name) return false;
  const auto key = m_keys.find(m_keyPath);
  const auto found = key->second.find(name);
  // The size must match exactly, so a value stored as a word cannot be read as a dword.
  if (found == key->second.end() || found->second.size() != size) return false;
  value = 0;
  // Goes from the last byte down: 34 12 gives 0x12, then 0x1234.
  for (std::size_t i = size; i-- > 0;) value = value << 8 | found->second[i];
  return true;
}

bool CZR_Registry::ReadByte(const char* name, std::uint8_t& value) const {
  std::uint32_t read = 0;
  if (!ReadValue(name, 1, read)) return false;
  // Assigned only after a successful read, so a failure leaves the caller's value untouched.
  value = static_cast<std::uint8_t>(read);
  return true;
}

bool CZR_Registry::ReadWord(const char* name, std::uint16_t& value) const {
  std::uint32_t read = 0;
  if (!ReadValue(name, 2, read)) return false;
  value = static_cast<std::uint16_t>(read);
  return true;
}

bool CZR_Registry::ReadDword(const char* name, std::uint32_t& value) const {
  return ReadValue(name, 4, value);
}

void CZR_Registry::Load() {
  m_keys.clear();
  // A file that does not open yields no lines and so an empty store, not an error.
  std::ifstream file(win32::ResolvePath(m_storePath));
  std::string line;
  // The key that value lines belong to; a value line before the first key line counts as
  // corruption.
  Values* key = nullptr;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string tag, name, hex;
    std::getline(fields, tag, '\t');
    std::vector<std::uint8_t> bytes;
    if (tag == "K" && std::getline(fields, name) && !name.empty()) {
      // A path that appears twice adds its values to the same key.
      key = &m_keys[name];
    } else if (tag == "V" && key && std::getline(fields, name, '\t') && std::getline(fields, hex) &&
               Unhex(hex, bytes)) {
      (*key)[name] = std::move(bytes);
    } else {
      // Reached by any line that fits neither form, including a blank one, a value without digits
      // or bad hexadecimal.
      ZR_THROW_FATAL(FormatString("Settings file %s is corrupted", m_storePath.c_str()).c_str(), nullptr,
                     true, false, false);
    }
  }
}

bool CZR_Registry::Save() const {
  std::ofstream file(win32::ResolvePath(m_storePath), std::ios::trunc);
  for (const auto& [path, values] : m_keys) {
    file << "K\t" << path << '\n';
    for (const auto& [name, bytes] : values) file << "V\t" << name << '\t' << Hex(bytes) << '\n';
  }
  // Pushes out buffered text before the state is tested, so a failed write shows in the result.
  file.flush();
  return static_cast<bool>(file);
}
