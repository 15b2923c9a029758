// The localization table: which table a locale name picks, where the
// system's language comes from, the English fallback and the report of a
// language without a table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "support/TestFiles.h"

namespace {

using engine::Localization;

// Sets or clears an environment variable for the test's lifetime.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("en.json", R"({"Play": "Play", "Level": "Level {0}", "Only English": "Only English"})");
    Write("de.json", R"({"Play": "Spielen", "Level": "Level {0}"})");
    Write("pt-BR.json", R"({"Play": "Jogar"})");
    Write("notes.txt", "not a table");
  }
  void TearDown() override { Localization::SetTables({}, {}); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder.path() + "/" + name) << text;
  }
  testing_support::TempFolder folder;
};

TEST_F(LocalizationTest, ALocaleNamePicksTheTableOfItsLanguage) {
  const std::vector<std::string> tables = {"de", "en", "fr-CA", "fr-FR", "pt-BR", "ru"};
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"},
      {"de_DE.UTF-8", "de"},
      {"de-AT", "de"},
      {"DE_de", "de"},
      {"pt_BR.UTF-8", "pt-BR"},
      {"pt-br", "pt-BR"},
      {"pt_PT", "pt-BR"},
      {"pt", "pt-BR"},
      {"fr_FR@euro", "fr-FR"},
      {"fr_BE", "fr-CA"},
      {"C", "en"},
      {"POSIX", "en"},
      {"C.UTF-8", "en"},
      {"ja_JP", ""},
      {"", ""},
      {"_DE", ""},
  };
  for (auto& [locale, table] : cases)
    EXPECT_EQ(Localization::Match(locale, tables), table) << locale;
  // A table of the language alone beats one of another region.
  EXPECT_EQ(Localization::Match("es_MX", {"es", "es-ES"}), "es");
}

TEST_F(LocalizationTest, TheLanguagesAreTheTablesOfTheFolder) {
  EXPECT_EQ(Localization::Languages(folder.path()),
            (std::vector<std::string>{"de", "en", "pt-BR"}));
  EXPECT_TRUE(Localization::Languages(folder.path() + "/missing").empty());
}

TEST_F(LocalizationTest, TheFirstLocaleVariableThatIsSetNamesTheSystemsLanguage) {
  struct Case {
    const char *all, *messages, *lang, *first;
  };
  for (const Case c : {Case{"de_DE.UTF-8", "ru_RU", "fr_FR", "de_DE.UTF-8"},
                       Case{nullptr, "ru_RU", "fr_FR", "ru_RU"}, Case{"", "", "fr_FR", "fr_FR"}}) {
    EnvVar all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    const std::vector<std::string> wanted = Localization::SystemLanguages();
    ASSERT_FALSE(wanted.empty());
    EXPECT_EQ(wanted.front(), c.first);
  }
}

TEST_F(LocalizationTest, TheDesktopsLanguageListFollowsTheLocaleVariable) {
  struct Case {
    const char* language;  // LANGUAGE
    std::vector<std::string> wanted;
  };
  const Case cases[] = {
      {"de_AT:de:en", {"fr_FR", "de_AT", "de", "en"}},
      {"ru_RU.UTF-8::pt_BR@euro", {"fr_FR", "ru_RU", "pt_BR"}},
      {"", {"fr_FR"}},
      {nullptr, {"fr_FR"}},
  };
  for (const Case& c : cases) {
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "fr_FR");
    EnvVar language("LANGUAGE", c.language);
    EXPECT_EQ(Localization::SystemLanguages(), c.wanted) << (c.language ? c.language : "unset");
  }
  EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "xx_XX");
  EnvVar language("LANGUAGE", "zz:de");
  EXPECT_EQ(Localization::Load(folder.path(), ""), "de");
}

TEST_F(LocalizationTest, WithoutAChoiceTheSystemsLanguageIsLoaded) {
  EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(Localization::Load(folder.path(), ""), "pt-BR");
  EXPECT_EQ(Localization::CurrentLanguage(), "pt-BR");
  EXPECT_EQ(Localization::Term("Play"), "Jogar");
  // What the table lacks comes from English.
  EXPECT_EQ(Localization::Format("Level", "07"), "Level 07");
  EnvVar c("LC_ALL", "C");
  EXPECT_EQ(Localization::Load(folder.path(), ""), "en");
}

TEST_F(LocalizationTest, ALanguageWithoutATableSaysWhichThereAreAndFallsBackToEnglish) {
  for (const char* code : {"xx", "../en", "ja_JP"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Localization::Load(folder.path(), code), "en") << code;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("\"") + code + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("de, en, pt-BR"), std::string::npos) << said;
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::Term("Play"), "Play");
  }
  // A table that is there is taken without a word.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Localization::Load(folder.path(), "de_CH"), "de");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Localization::Term("Play"), "Spielen");
}

TEST_F(LocalizationTest, ATermNoTableHasIsShownBareAndNoted) {
  Localization::Load(folder.path(), "de");
  EXPECT_TRUE(Localization::MissingTerms().empty());
  EXPECT_EQ(Localization::Term("Only English"), "Only English");
  EXPECT_TRUE(Localization::MissingTerms().empty());
  EXPECT_EQ(Localization::Term("Nowhere"), "Nowhere");
  EXPECT_EQ(Localization::Format("Nowhere {0}", "5"), "Nowhere 5");
  EXPECT_EQ(Localization::MissingTerms(), (std::set<std::string>{"Nowhere", "Nowhere {0}"}));
  // Loading again starts a fresh note.
  Localization::Load(folder.path(), "de");
  EXPECT_TRUE(Localization::MissingTerms().empty());
}

}  // namespace
