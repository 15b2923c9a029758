// The localization table: one JSON file per language in resources/i18n
// ("en.json": {"Level2": "Level {0}", ...}; "pt-BR.json" for a regional
// language). English is the fallback for a missing language or term. Every
// text a player sees is a term of these tables.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Localization {
 public:
  // Loads the table of `code` (falling back to English) from the folder. An
  // empty code takes the system's language (SystemLanguages). A code given
  // that matches no table is reported with the codes there are. Returns the
  // code of the table in use.
  static std::string Load(const std::string& folder, const std::string& code);
  static const std::string& CurrentLanguage();
  // The translation of a term, the English one when missing, the term itself
  // when neither table has it.
  static std::string Term(const std::string& term);
  // The term used as a format: its first placeholder "{0}" replaced by arg.
  static std::string Format(const std::string& term, const std::string& arg);
  // The term used as a format with several placeholders, "{0}", "{1}", ...
  static std::string Format(const std::string& term, const std::vector<std::string>& args);
  // A format's placeholders "{0}", "{1}", ... replaced by args (each once;
  // a translation may put them in another order), with no table involved.
  static std::string Fill(std::string format, const std::vector<std::string>& args);
  // A counted text: the form of `term` for the number n in the language in
  // use, its placeholders filled by args ("{0}" = n when args is empty). A
  // table holds a term's forms as "term|one", "term|few", "term|many"; the
  // plain term is the "other" form and the one used when a form is missing.
  static std::string Plural(const std::string& term, long long n,
                            const std::vector<std::string>& args = {});
  // The form a language uses for n: "one" or "other" (English, German,
  // Spanish, Portuguese; French also counts 0 as "one"), and for Russian
  // "one" (1, 21, 31...), "few" (2-4, 22-24...) or "many" (0, 5-20, 25...).
  static std::string PluralForm(const std::string& code, long long n);
  // The forms PluralForm gives in that language.
  static std::vector<std::string> PluralForms(const std::string& code);
  // Replaces the tables (tests).
  static void SetTables(std::map<std::string, std::string> current,
                        std::map<std::string, std::string> english, std::string code = "en");

  // The codes of the tables in a folder ("de", "en", "pt-BR", ...), sorted.
  static std::vector<std::string> Languages(const std::string& folder);
  // The table among `languages` for a locale name ("pt_BR.UTF-8", "de-AT",
  // "ru"): the same language and region, else the language alone, else the
  // language in another region. Empty when none fits.
  static std::string Match(const std::string& locale, const std::vector<std::string>& languages);
  // The player's languages, most wanted first: LC_ALL, LC_MESSAGES or LANG
  // (the first one set), then the desktop's preferred ones (LANGUAGE, a
  // colon-separated list, each without its encoding). "C" and
  // "POSIX" stand for English.
  static std::vector<std::string> SystemLanguages();

  // The terms asked for since the tables were loaded that the English table
  // lacks (shown as the bare term): a test finds a text missing from it.
  static const std::set<std::string>& MissingTerms();
};

}  // namespace engine
