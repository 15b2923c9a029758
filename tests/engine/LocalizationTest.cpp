// The localization table: which table a locale name picks, where the
// system's language comes from, the English fallback, the report of a
// language without a table and the form a count takes in each language.
#include <gtest/gtest.h>

#include <algorithm>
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
  // A null value removes the variable, while an empty string sets it to nothing; the tests need
  // both. The old value is copied because the text getenv points to may change with the next
  // setenv.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // A variable that was not set before is removed again and not left empty. Objects for the same
  // name must end in reverse order of creation, as locals do, so that the outermost one puts back
  // the original value.
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty string.
  std::optional<std::string> old_;
};

// Each test gets its own folder with three tables and one file that is not a table. The German and
// Portuguese tables lack terms that the English one has, which gives the fallback something to do.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("en.json", R"({"Play": "Play", "Level": "Level {0}", "Only English": "Only English"})");
    Write("de.json", R"({"Play": "Spielen", "Level": "Level {0}"})");
    Write("pt-BR.json", R"({"Play": "Jogar"})");
    Write("notes.txt", "not a table");
  }
  // The loaded tables are static and outlive the fixture, so without this they would carry over
  // into the next test.
  void TearDown() override { Localization::SetTables({}, {}); }
  // An existing file is overwritten, which the plural test uses to replace en.json. The stream is
  // a temporary that closes at the end of the statement, so the text is on disk before a Load
  // reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder.path() + "/" + name) << text;
  }
  testing_support::TempFolder folder;
};

TEST_F(LocalizationTest, ALocaleNamePicksTheTableOfItsLanguage) {
  // French has two regional tables and no plain one, so the cases show which of them a third
  // region gets.
  const std::vector<std::string> tables = {"de", "en", "fr-CA", "fr-FR", "pt-BR", "ru"};
  // Case, the kind of separator and whatever follows a dot or an at sign do not matter, so
  // pt_BR.UTF-8 finds pt-BR. Without a table for its region a locale takes the first one of its
  // language: fr_BE gives fr-CA. C and POSIX mean English, and a name without a language part or a
  // matching table gives an empty string.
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
  // The names come sorted and without their ending, and notes.txt is left out.
  EXPECT_EQ(Localization::Languages(folder.path()),
            (std::vector<std::string>{"de", "en", "pt-BR"}));
  // A folder that does not exist gives an empty list and not an error.
  EXPECT_TRUE(Localization::Languages(folder.path() + "/missing").empty());
}

TEST_F(LocalizationTest, TheFirstLocaleVariableThatIsSetNamesTheSystemsLanguage) {
  struct Case {
    const char *all, *messages, *lang, *first;
  };
  // The order of rank is LC_ALL, LC_MESSAGES, LANG. The last row shows that a variable set to an
  // empty string is passed over like one that is not set.
  for (const Case c : {Case{"de_DE.UTF-8", "ru_RU", "fr_FR", "de_DE.UTF-8"},
                       Case{nullptr, "ru_RU", "fr_FR", "ru_RU"}, Case{"", "", "fr_FR", "fr_FR"}}) {
    EnvVar all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    // LANGUAGE is not fixed in this test and may add entries from the surroundings, so only the
    // first one is checked.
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
  // The list is split at the colons, empty entries are dropped and encodings and modifiers are cut
  // off, but the region stays. Thus ru_RU.UTF-8::pt_BR@euro adds ru_RU and pt_BR after the fr_FR
  // from LANG.
  const Case cases[] = {
      {"de_AT:de:en", {"fr_FR", "de_AT", "de", "en"}},
      {"ru_RU.UTF-8::pt_BR@euro", {"fr_FR", "ru_RU", "pt_BR"}},
      {"", {"fr_FR"}},
      {nullptr, {"fr_FR"}},
  };
  for (const Case& c : cases) {
    // LC_ALL and LC_MESSAGES are cleared because either would outrank LANG on a machine that sets
    // them.
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "fr_FR");
    EnvVar language("LANGUAGE", c.language);
    EXPECT_EQ(Localization::SystemLanguages(), c.wanted) << (c.language ? c.language : "unset");
  }
  EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "xx_XX");
  // Neither xx_XX nor zz has a table, so the search goes on down the list to de.
  EnvVar language("LANGUAGE", "zz:de");
  EXPECT_EQ(Localization::Load(folder.path(), ""), "de");
}

TEST_F(LocalizationTest, WithoutAChoiceTheSystemsLanguageIsLoaded) {
  EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "pt_BR.UTF-8");
  // An empty code stands for no choice and leads to the system's languages.
  EXPECT_EQ(Localization::Load(folder.path(), ""), "pt-BR");
  EXPECT_EQ(Localization::CurrentLanguage(), "pt-BR");
  EXPECT_EQ(Localization::Term("Play"), "Jogar");
  // What the table lacks comes from English.
  EXPECT_EQ(Localization::Format("Level", "07"), "Level 07");
  // LC_ALL outranks the LANG that is still set to Portuguese. This object ends before the one that
  // cleared LC_ALL above, so the original value comes back last.
  EnvVar c("LC_ALL", "C");
  EXPECT_EQ(Localization::Load(folder.path(), ""), "en");
}

TEST_F(LocalizationTest, ALanguageWithoutATableSaysWhichThereAreAndFallsBackToEnglish) {
  // The code ../en is treated as an unknown language although en.json exists: it is reported, and
  // English comes in only as the fallback.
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
  // A region without its own table still counts as found when its language has one, so nothing is
  // reported.
  EXPECT_EQ(Localization::Load(folder.path(), "de_CH"), "de");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Localization::Term("Play"), "Spielen");
}

TEST_F(LocalizationTest, ATermNoTableHasIsShownBareAndNoted) {
  Localization::Load(folder.path(), "de");
  EXPECT_TRUE(Localization::MissingTerms().empty());
  // A term supplied by the English table does not count as missing.
  EXPECT_EQ(Localization::Term("Only English"), "Only English");
  EXPECT_TRUE(Localization::MissingTerms().empty());
  EXPECT_EQ(Localization::Term("Nowhere"), "Nowhere");
  // With no text to be found, the key itself serves as the pattern and its placeholder is filled.
  // The note below keeps the key unfilled.
  EXPECT_EQ(Localization::Format("Nowhere {0}", "5"), "Nowhere 5");
  EXPECT_EQ(Localization::MissingTerms(), (std::set<std::string>{"Nowhere", "Nowhere {0}"}));
  // Loading again starts a fresh note.
  Localization::Load(folder.path(), "de");
  EXPECT_TRUE(Localization::MissingTerms().empty());
}

TEST(PluralRule, EachLanguageNamesTheFormOfACount) {
  // The forms in each row below stand in the order of these counts. In Russian 21 takes one but 11
  // and 111 take many, because the last two digits decide before the last one does.
  const long long counts[] = {0, 1, 2, 5, 11, 21, 22, 25, 111};
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"en", {"other", "one", "other", "other", "other", "other", "other", "other", "other"}},
      {"de", {"other", "one", "other", "other", "other", "other", "other", "other", "other"}},
      {"pt-BR", {"other", "one", "other", "other", "other", "other", "other", "other", "other"}},
      {"fr", {"one", "one", "other", "other", "other", "other", "other", "other", "other"}},
      {"ru", {"many", "one", "few", "many", "many", "one", "few", "many", "many"}},
  };
  for (const auto& [code, forms] : cases)
    for (size_t i = 0; i < std::size(counts); ++i)
      EXPECT_EQ(Localization::PluralForm(code, counts[i]), forms[i]) << code << " " << counts[i];
  // The teens and the hundreds in Russian, and a negative count as its size.
  for (const long long n : {12, 13, 14, 112, 212})
    EXPECT_EQ(Localization::PluralForm("ru", n), "many");
  // These end in 1 but not in 11, so they count like 1.
  for (const long long n : {101, 1001, 31}) EXPECT_EQ(Localization::PluralForm("ru", n), "one");
  EXPECT_EQ(Localization::PluralForm("ru", 104), "few");
  EXPECT_EQ(Localization::PluralForm("ru", -2), "few");
  EXPECT_EQ(Localization::PluralForm("en", -1), "one");
  // Every form a rule gives is one the language lists.
  for (const char* code : {"en", "de", "es", "fr", "pt-BR", "ru"}) {
    // Counts up to 250 pass through every ending of two digits at least twice, the teens after a
    // hundred included.
    const std::vector<std::string> listed = Localization::PluralForms(code);
    for (long long n = 0; n <= 250; ++n)
      EXPECT_NE(std::find(listed.begin(), listed.end(), Localization::PluralForm(code, n)),
                listed.end())
          << code << " " << n;
  }
}

TEST_F(LocalizationTest, ACountedTermTakesTheFormOfItsCountAndFallsBackToThePlainTerm) {
  // A form is stored under the term, a bar and the form's name. English has no entry for other, so
  // the plain term serves for it.
  Write("en.json",
        R"({"{0} layers": "{0} layers", "{0} layers|one": "{0} layer",
            "{0} of {1} tiles": "{0} of {1} tiles", "{0} of {1} tiles|one": "{0} of {1} tile"})");
  Write("ru.json", R"({"{0} layers": "{0} слоёв", "{0} layers|one": "{0} слой",
                       "{0} layers|few": "{0} слоя", "{0} of {1} tiles": "{0} из {1}"})");
  Write("fr.json", R"({"{0} layers": "{0} couches", "{0} layers|one": "{0} couche"})");
  const std::pair<const char*, std::vector<std::pair<long long, std::string>>> cases[] = {
      {"en", {{0, "0 layers"}, {1, "1 layer"}, {2, "2 layers"}, {21, "21 layers"}}},
      {"fr", {{0, "0 couche"}, {1, "1 couche"}, {2, "2 couches"}}},
      // Russian lacks the "many" form here: the plain term stands in.
      {"ru", {{1, "1 слой"}, {3, "3 слоя"}, {5, "5 слоёв"}, {21, "21 слой"}, {12, "12 слоёв"}}},
  };
  for (const auto& [code, expected] : cases) {
    Localization::Load(folder.path(), code);
    for (const auto& [n, text] : expected) EXPECT_EQ(Localization::Plural("{0} layers", n), text);
  }
  // The count need not be the first placeholder; a table without forms has the plain term.
  Localization::Load(folder.path(), "ru");
  // The count only picks the form, and the texts in the list fill the placeholders. Russian has no
  // form entries for this term, so even a count of 1 gets the plain one.
  EXPECT_EQ(Localization::Plural("{0} of {1} tiles", 1, {"2", "1"}), "2 из 1");
  Localization::Load(folder.path(), "en");
  EXPECT_EQ(Localization::Plural("{0} of {1} tiles", 1, {"2", "1"}), "2 of 1 tile");
  // A language without the term takes the English form for the count.
  Localization::Load(folder.path(), "de");
  // German has the form one for this count but not the term, so the English entry for one is used.
  EXPECT_EQ(Localization::Plural("{0} layers", 1), "1 layer");
  EXPECT_EQ(Localization::Plural("{0} layers", 4), "4 layers");
  EXPECT_TRUE(Localization::MissingTerms().empty());
  // No table has this term, so the key is filled as it stands, without a singular. It is noted
  // without a form's name.
  EXPECT_EQ(Localization::Plural("{0} stars", 1), "1 stars");
  EXPECT_EQ(Localization::MissingTerms(), (std::set<std::string>{"{0} stars"}));
}

}  // namespace
