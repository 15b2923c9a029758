// The install-attribution service as the game sees it: started once with a
// configuration, then fed event tokens and ad-revenue records.
#pragma once

#include <string>

namespace engine {

// The attribution service's identifier for our own mediation layer as a
// revenue source.
inline constexpr const char* kAdRevenueSourceLocalMediation = "local_mediation";

// One ad's revenue, as reported by the mediation service.
struct AdRevenueRecord {
  std::string source;  // which mediation layer paid it
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string unit;
  std::string placement;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Info, Warn, Error, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Suppress;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  virtual void TrackEvent(const std::string& eventToken) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace engine
