/*
 * Checks how ChooseLanguage picks Russian or English: the first three bytes of Language.dat decide
 * when the file exists, otherwise the locale in the environment does. Both tests change
 * environment variables and leave them set, so each sets LANG before asking.
 */
#include "Kernel/ZR_Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "fixtures/ScratchDirectory.h"

namespace {

TEST(Language, TheFirstThreeBytesOfLanguageDatDecide) {
  struct Case {
    // A std::string keeps the embedded zero byte. That literal is split because \019 would begin
    // with the octal escape \01.
    std::string contents;
    WORD language;
  } cases[] = {
      {"4191", kLanguageRussian}, {"419", kLanguageRussian},  {"409", kLanguageEnglish},
      {"123", kLanguageEnglish},  {"41", kLanguageEnglish},   {"", kLanguageEnglish},
      {"-419", kLanguageEnglish}, {"419\n", kLanguageRussian}, {std::string("4\0" "19", 4), kLanguageEnglish},
  };
  setenv("LANG", "ru_RU.UTF-8", 1);  // the file decides, not the system
  for (const Case& c : cases) {
    fixtures::ScratchDirectory folder;
    std::ofstream(folder.path() / "Language.dat", std::ios::binary) << c.contents;
    EXPECT_EQ(ChooseLanguage(folder.path().string()), c.language) << c.contents;
  }
}

TEST(Language, WithoutTheFileTheSystemLanguageOrEnglish) {
  fixtures::ScratchDirectory folder;
  // LC_ALL and LC_MESSAGES outrank LANG, so they must be cleared.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  struct Case {
    const char* locale;
    WORD language;
  } cases[] = {{"ru_RU.UTF-8", kLanguageRussian}, {"en_US.UTF-8", kLanguageEnglish},
               {"de_DE.UTF-8", kLanguageEnglish}};
  for (const Case& c : cases) {
    setenv("LANG", c.locale, 1);
    EXPECT_EQ(ChooseLanguage(folder.path().string()), c.language) << c.locale;
  }
}

}  // namespace
