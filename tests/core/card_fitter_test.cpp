// A card as tall as what is shown on it: its top stays, its bottom follows
// the lowest shown control, and a still card is left alone.
#include "core/ui/card_fitter.h"

#include <gtest/gtest.h>

#include "engine/scene/test_host.h"

namespace {

eng::GameObject* At(eng::TestHost& host, eng::GameObject* parent, const char* name, float y, float h) {
  eng::GameObject* o = host.CreateObject(name, parent);
  o->rectTransform().SetAnchoredPosition({0, y});
  o->rectTransform().SetSizeDelta({800, h});
  return o;
}

TEST(CardFitter, TheBottomFollowsTheLowestShownControl) {
  eng::TestHost host;
  eng::GameObject* page = host.CreateObject("Page");
  eng::GameObject* card = At(host, page, "Card", 0, 1000);  // from -500 to 500
  eng::GameObject* create = At(host, page, "Create", -100, 100);
  eng::GameObject* google = At(host, page, "Google", -300, 100);
  auto* fitter = card->AddComponent<CardFitter>();
  fitter->Contents = {create, google};
  fitter->Padding = 50;
  struct Case {
    const char* name;
    bool googleShown;
    float bottom;
  };
  const Case cases[] = {
      {"with the sign-in button", true, -350 - 50},
      {"without it", false, -150 - 50},
      {"with it again", true, -350 - 50},
  };
  for (const Case& c : cases) {
    google->SetActive(c.googleShown);
    host.Step();
    const auto& rt = card->rectTransform();
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y + rt.sizeDelta().y / 2, 500) << c.name << ": the top stays";
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y - rt.sizeDelta().y / 2, c.bottom) << c.name;
  }
}

}  // namespace
