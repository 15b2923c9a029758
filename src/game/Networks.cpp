/*
 * Starts attribution, analytics and the social service, and takes the attribution tokens from a
 * settings text. Start copies appToken into the attribution configuration, so ApplySettings has to
 * run first for its token to be used. Each service has its own try block: an exception from one
 * does not keep the next from starting.
 */
#include "game/Networks.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"

namespace game {

namespace {

// Accepts exactly the given length of ASCII lowercase letters and digits; "abc123" passes for 6,
// "ABC123" does not.
bool IsToken(const std::string& s, size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

constexpr size_t kAppTokenLength = 12;
constexpr size_t kEventTokenLength = 6;

}  // namespace

void Networks::Start() {
  engine::Application* app = engine::Application::Current();
  if (!app) return;
  try {
    engine::AttributionConfig config;
    config.appToken = appToken;
    config.environment = engine::AttributionEnvironment::Production;
    config.logLevel = engine::AttributionLogLevel::Suppress;
    app->attribution().Start(config);
  } catch (...) {
  }
  try {
    app->analytics().CheckAndFixDependenciesAsync([](engine::DependencyStatus status) {
      // Looked up again because the application may be gone when the answer arrives.
      engine::Application* app = engine::Application::Current();
      if (!app) return;
      if (status == engine::DependencyStatus::Available) {
        if (app->analytics().GetDefaultInstance())
          app->analytics().SetAnalyticsCollectionEnabled(true);
      } else {
        engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                           engine::ToString(status));
      }
    });
  } catch (...) {
  }
  try {
    engine::SocialAnalyticsService& social = app->socialAnalytics();
    if (!social.IsInitialized())
      social.Init([] {
        engine::Application* app = engine::Application::Current();
        if (app && app->socialAnalytics().IsInitialized()) app->socialAnalytics().ActivateApp();
      });
  } catch (...) {
  }
}

void Networks::ApplySettings(const std::string& settingsJson) {
  // The false argument makes malformed text come back as a discarded value instead of an
  // exception.
  const auto settings = nlohmann::json::parse(settingsJson, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    engine::Log::Error("settings: not a JSON object; the attribution tokens are left as they were");
    return;
  }
  // Each token is judged alone: a bad one is logged and keeps its former value, while the others
  // are still taken.
  const auto take = [&](const char* key, size_t length, std::string& field) {
    const auto it = settings.find(key);
    // The is_string test must precede get, which throws on any other type.
    if (it == settings.end() || !it->is_string() || !IsToken(it->get<std::string>(), length)) {
      engine::Log::Error(std::string("settings: \"") + key + "\" is missing or not a token of " +
                         std::to_string(length) + " lowercase letters and digits");
      return;
    }
    field = it->get<std::string>();
  };
  take("attributionAppToken", kAppTokenLength, appToken);
  take("attributionValueGoldToken", kEventTokenLength, valueGoldToken);
  take("attributionRealPlayerToken", kEventTokenLength, realPlayerToken);
}

}  // namespace game
