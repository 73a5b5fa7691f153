/*
 * Checks how the promotion's JSON descriptor is parsed and how store links are built from app
 * identifiers. A fault in the descriptor as a whole refuses it with one logged error, while a
 * faulty game is dropped alone and the rest are kept. The link tests compare exact encoded text,
 * then pass one link through Application to see that it opens.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/ads/PromoDescriptor.h"
#include "game/ads/StoreLink.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Unknown fields, here "extra" and "x", are ignored without an error, and Items keeps the order of
// the JSON array.
TEST(PromoDescriptor, ReadsVersionAndGamesInOrder) {
  LogCapture log;
  auto d = PromoDescriptor::Parse(
      R"({"Version": 7, "extra": true, "games": [
            {"name": "Cat Town", "pkg": "com.pawtown.cats", "icon": "cats.png", "x": 1},
            {"name": "Bird Park", "pkg": "com.pawtown.birds", "icon": "birds.png"}]})",
      "AppShelf");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Version, 7);
  EXPECT_EQ(d->AppsCount, 2);
  EXPECT_EQ(d->Items[1], (PromoApp{"Bird Park", "com.pawtown.birds", "birds.png"}));
  EXPECT_EQ(d->Describe(), "Version: 7, AppsCount: 2");
  EXPECT_EQ(PromoDescriptor::Describe(d->Items[0]),
            "Title: Cat Town, icon url: cats.png, id: com.pawtown.cats");
  EXPECT_TRUE(log.Errors().empty());
}

TEST(PromoDescriptor, RefusesWhatIsNotADescriptor) {
  for (const char* text : {
           "not json",
           "[1, 2]",
           R"({"games": []})",                         // no version
           R"({"Version": "3", "games": []})",         // a text
           R"({"Version": 1.5, "games": []})",         // not whole
           R"({"Version": 4294967296, "games": []})",  // beyond 32 bits
           R"({"Version": 1})",                        // no games
           R"({"Version": 1, "games": {"a": 1}})",
       }) {
    // A new capture for each text, so the count of one belongs to that text alone.
    LogCapture log;
    EXPECT_FALSE(PromoDescriptor::Parse(text, "CrossPromo")) << text;
    EXPECT_EQ(log.Count("CrossPromo: Json parse error"), 1) << text;
  }
}

// Three entries fall out: a bare number, an icon that is not a text, and a missing icon. AppsCount
// counts what is kept, so it is 1 rather than 4, and a negative version is accepted.
TEST(PromoDescriptor, SkipsGamesThatAreNotWhole) {
  LogCapture log;
  auto d = PromoDescriptor::Parse(
      R"({"Version": -2, "games": [3, {"name": "A", "pkg": "a", "icon": 5},
          {"name": "B", "pkg": "b"}, {"name": "C", "pkg": "c", "icon": "c.png"}]})",
      "AppShelf");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Version, -2);
  ASSERT_EQ(d->AppsCount, 1);
  EXPECT_EQ(d->Items[0].AppTitle, "C");
  EXPECT_EQ(log.Count("skipped"), 3);
}

TEST(StoreLink, IdentifiersAreEncodedSoTheyCannotChangeTheLink) {
  EXPECT_EQ(StoreLink::Market("com.pawtown.cats"), "market://details?id=com.pawtown.cats");
  // Encoding goes byte by byte: "ü" is two bytes in UTF-8 and gives %C3%BC, while the dots of a
  // package name stay as they are.
  EXPECT_EQ(StoreLink::Market("a&b=c#d e/ü"), "market://details?id=a%26b%3Dc%23d%20e%2F%C3%BC");
  EXPECT_EQ(StoreLink::Web("https://play.example/store/apps/details?id=", "x y"),
            "https://play.example/store/apps/details?id=x%20y");
  // Control characters are encoded, so the link still opens.
  Application app;
  app.SetLinkOpener([](const std::string&) { return true; });
  // The length 5 is given because a string built from the bare literal would end at the zero byte
  // and lose "\0c".
  EXPECT_TRUE(app.OpenURL(StoreLink::Market(std::string("a\nb\0c", 5))));
  EXPECT_EQ(app.OpenedLinks().back(), "market://details?id=a%0Ab%00c");
}

}  // namespace
}  // namespace pt::test
