// The cross-promotion descriptor: any bytes as a downloaded adsMore.json / adsFull.json. What
// the parser keeps must hold together: the count matches the apps, and an icon name that the
// picture cache would use stays a file inside its folder.
#include <string>

#include "engine/store/DataFolder.h"
#include "game/ads/PromoDescriptor.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::fuzz::QuietLog();
  static const pt::DataFolder pictures("/pawtown-fuzz/pictures");
  std::optional<PromoDescriptor> d = PromoDescriptor::Parse(pt::fuzz::Text(data, size), "Fuzz");
  if (!d) return 0;
  if (d->AppsCount != static_cast<int32_t>(d->Items.size())) __builtin_trap();
  d->Describe();
  for (const PromoApp& app : d->Items) {
    PromoDescriptor::Describe(app);
    if (!pt::DataFolder::IsPlainFileName(app.IconUrl)) continue;
    std::optional<std::string> path = pictures.PathOf(app.IconUrl);
    if (!path || *path != "/pawtown-fuzz/pictures/" + app.IconUrl) __builtin_trap();
  }
  return 0;
}
