/*
 * Checks that LoadingTips replaces the label's text with one of its tips by the first frame, and
 * leaves it alone when the list is empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/state/LoadingTips.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(LoadingTipsTest, EachVisitShowsOneOfTheTips) {
  pt::Engine engine{pt::test::HeadlessConfig()};
  std::set<std::string> shown;
  // If the tips are equally likely, 40 visits miss one of the three with a chance of about 3 x
  // (2/3)^40, under one in a million.
  for (int visit = 0; visit < 40; ++visit) {
    pt::GameObject* o = engine.CreateObject("Tip");
    auto* text = o->AddComponent<pt::Text>();
    text->text = "scene text";
    auto* tips = o->AddComponent<LoadingTips>();
    tips->label = text;
    tips->tips = {"a", "b", "c"};
    engine.Frame();
    shown.insert(text->text);
    engine.Destroy(o);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"a", "b", "c"}));

  // Without tips the scene's own text stays.
  pt::GameObject* o = engine.CreateObject("Tip");
  auto* text = o->AddComponent<pt::Text>();
  text->text = "scene text";
  o->AddComponent<LoadingTips>()->label = text;
  engine.Frame();
  EXPECT_EQ(text->text, "scene text");
}

}  // namespace
