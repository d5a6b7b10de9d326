// A key of a small settings store of our own: named text and binary values under a
// backslash-separated key path, the store kept in one text file that stands for the root
// key. Nothing in the game calls it; the game keeps its configuration in its save file.
// Every operation returns true on success and false while no key is open. Each open key
// writes the whole store, so one key of a store is open at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CZR_Registry {
 public:
  // The store's file (composed the game's way) and the key's path in it; opens nothing.
  CZR_Registry(std::string storePath, std::string keyPath);
  // Closes the key, writing the store.
  ~CZR_Registry();
  CZR_Registry(const CZR_Registry&) = delete;
  CZR_Registry& operator=(const CZR_Registry&) = delete;

  // Opens the key, creating it (and the store) when missing. A damaged store file throws
  // CZR_FatalExeption.
  bool Create();
  // Writes the store and closes the key.
  bool Close();
  // Writes the store.
  bool Flush();
  // Deletes the key with its values and the keys under it, and closes it.
  bool Delete();

  // A text value, kept with its terminating zero.
  bool WriteString(const char* name, const char* value);
  bool WriteByte(const char* name, std::uint8_t value);
  bool WriteWord(const char* name, std::uint16_t value);
  bool WriteDword(const char* name, std::uint32_t value);

  // The text up to its first zero, at most 2047 characters.
  bool ReadString(const char* name, std::string& value) const;
  // A binary value of exactly the size asked for.
  bool ReadByte(const char* name, std::uint8_t& value) const;
  bool ReadWord(const char* name, std::uint16_t& value) const;
  bool ReadDword(const char* name, std::uint32_t& value) const;

  bool IsOpen() const { return m_open; }

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Values = std::map<std::string, std::vector<std::uint8_t>, NoCase>;

  void Load();
  bool Save() const;
  bool WriteValue(const char* name, std::vector<std::uint8_t> bytes);
  bool ReadValue(const char* name, std::size_t size, std::uint32_t& value) const;

  std::string m_storePath;
  std::string m_keyPath;
  bool m_open = false;
  // Every key of the store with its values, by path.
  std::map<std::string, Values, NoCase> m_keys;
};
