// The install-attribution service as the game sees it: it is fed ad-revenue
// records. The recording implementation keeps what it was given, for tests
// and headless runs; a real sink plugs in behind the same interface.
#pragma once

#include <string>
#include <vector>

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

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

class RecordingAttribution : public AttributionService {
 public:
  void TrackAdRevenue(const AdRevenueRecord& record) override {
    adRevenueRecords.push_back(record);
  }
  std::vector<AdRevenueRecord> adRevenueRecords;
};

}  // namespace engine
