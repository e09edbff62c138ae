// The localized widgets: labels that follow the language, term labels that
// cycle under the test clock, and the language drop-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/localization_manager.h"
#include "core/text/localization_setter.h"
#include "core/text/localize_ui.h"
#include "core/text/localize_ui_trigger.h"
#include "engine/ui/dropdown.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/base/saved_settings.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

using L = LocalizationManager;

// Every test starts with fresh saved settings and a manager seeded by SetUp. The tests address
// languages by index: 0 is "en" and 1 is "es". The manager is static, so its state would leak into
// the next test if it were not reset on both sides of each one.
class LocalizedWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here also keeps gtest from running the test body, so no test goes on with
    // settings from elsewhere.
    ASSERT_TRUE(eng::SavedSettings::ResetForTests(settings.path()));
    L::ResetForTests();
    L::UpdateTerm("title", "en", "Settings");
    L::UpdateTerm("title", "es", "Ajustes");
    for (int i = 0; i < 3; ++i) {
      const std::string tag = "tag" + std::to_string(i);
      L::UpdateTerm(tag, "en", "Tip " + std::to_string(i));
      L::UpdateTerm(tag, "es", "Consejo " + std::to_string(i));
    }
    // The drop-down builds its entries from keys of this exact spelling, so the prefix must not be
    // corrected here alone. "Langauge_en" deliberately has no Spanish text: with Spanish selected
    // its entry still reads "English".
    L::UpdateTerm("Langauge_en", "en", "English");
    L::UpdateTerm("Langauge_es", "en", "Spanish");
    L::UpdateTerm("Langauge_es", "es", "Español");
  }
  void TearDown() override { L::ResetForTests(); }

  // The label belongs to an object in the host, so the returned pointer is good only until that
  // object is destroyed.
  eng::TextLabel* MakeLabel(const std::string& name, const std::string& text = "") {
    auto* label = host.CreateObject(name)->AddComponent<eng::TextLabel>();
    label->text = text;
    return label;
  }
  // Switching the object off first means that waking it finds both fields set. The key is then
  // resolved within SetActive(true), so callers can check the label without stepping a frame.
  LocalizeUI* Localized(eng::TextLabel* label, const std::string& key) {
    // Fields first, then the wake-up, as a scene build does.
    label->gameObject().SetActive(false);
    auto* ui = label->gameObject().AddComponent<LocalizeUI>();
    ui->text = label;
    ui->key = key;
    label->gameObject().SetActive(true);
    return ui;
  }
  // Added to an active object, unlike in Localized, because the trigger changes no text until it
  // is told to cycle or localize.
  LocalizeUITrigger* Trigger(eng::TextLabel* label, std::vector<std::string> tags) {
    auto* trigger = label->gameObject().AddComponent<LocalizeUITrigger>();
    trigger->TMPLabel = label;
    trigger->Tags = std::move(tags);
    return trigger;
  }

  // Declared before the host: members are destroyed in reverse order, so the host and its objects
  // go before the folder does.
  test::TempFolder settings;
  eng::TestHost host{0.25};
};

TEST_F(LocalizedWidgetsTest, ALabelFollowsTheLanguageWhileEnabledAndCatchesUpWhenShown) {
  eng::TextLabel* shown = MakeLabel("shown", "old");
  eng::TextLabel* hidden = MakeLabel("hidden", "old");
  Localized(shown, "title");
  Localized(hidden, "title");
  EXPECT_EQ(shown->text, "Settings") << "localized when created";

  // The switch happens while this label is inactive, so it misses the event. Waking up must look
  // the key up again, because no second event follows.
  hidden->gameObject().SetActive(false);
  L::SetCurrentLanguage(1);
  EXPECT_EQ(shown->text, "Ajustes");
  EXPECT_EQ(hidden->text, "Settings") << "a hidden label is not touched";
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(hidden->text, "Ajustes") << "and catches up when shown";

  // New texts for the language (a download) reach it through OnLocalize.
  L::UpdateTerm("title", "es", "Configuración");
  L::UpdateLocalizedTerms();
  EXPECT_EQ(shown->text, "Configuración");

  // A destroyed label is dropped from the event, not called.
  eng::Destroy(&shown->gameObject());
  // Gives the destruction a frame to complete before the next language change. The pointer in
  // shown must not be read from here on.
  host.Step();
  L::SetCurrentLanguage(0);
  EXPECT_EQ(hidden->text, "Settings");
}

TEST_F(LocalizedWidgetsTest, KeysThatAreEmptyOrNoTerm) {
  struct Case {
    const char* name;
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"empty key: untouched", "", "as built"},
      {"no term: the key itself", "no_such_term", "no_such_term"},
      {"a term", "tag1", "Tip 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::TextLabel* label = MakeLabel(c.name, "as built");
    Localized(label, c.key);
    EXPECT_EQ(label->text, c.shown);
    // Selecting a language again must give the same three results, above all leaving the label
    // with the empty key as it was built.
    L::SetCurrentLanguage(0);
    EXPECT_EQ(label->text, c.shown);
  }
}

TEST_F(LocalizedWidgetsTest, ALabelMadeBeforeTheStoreLoadsIsCorrectedByTheLoad) {
  // Drops the terms SetUp added, so the key has no text yet and the label shows the key itself
  // until the import.
  L::ResetForTests();
  eng::TextLabel* label = MakeLabel("early");
  Localized(label, "scene_back");
  EXPECT_EQ(label->text, "scene_back");
  // The game's packaged files, as start-up imports them.
  eng::Resources::SetRootFolderForTests("");
  // The same setting that the drop-down saves its pick to. It is written before the import, so the
  // packaged text expected below is the one for language 0.
  ASSERT_TRUE(eng::SavedSettings::SetInt("LanguageSettings", 0));
  L::ImportLocalization();
  EXPECT_EQ(label->text, "BACK");
}

TEST_F(LocalizedWidgetsTest, ResetTakesTheLabelOnItsObjectAndShowsThePackagedText) {
  eng::Resources::SetRootFolderForTests("");
  eng::TextLabel* label = MakeLabel("from editor", "scene_back");
  label->richText = false;
  auto* ui = label->gameObject().AddComponent<LocalizeUI>();
  // Reset takes the label's current text as the key. That key is not among the terms from SetUp
  // and nothing here calls the import, so "BACK" shows that Reset gets at the packaged texts by
  // itself.
  ui->Reset();
  EXPECT_EQ(ui->key, "scene_back");
  EXPECT_EQ(ui->text.get(), label);
  EXPECT_EQ(ui->tmpText.get(), nullptr);
  EXPECT_EQ(label->text, "BACK");
}

TEST_F(LocalizedWidgetsTest, CycleShowsEachTagAfterTheDelayAndEndsOnTheLast) {
  eng::TextLabel* label = MakeLabel("tips", "before");
  LocalizeUITrigger* trigger = Trigger(label, {"tag0", "tag1", "tag2"});
  trigger->TriggerCycleAnimation();
  EXPECT_EQ(label->text, "Tip 0") << "the first at once";
  EXPECT_TRUE(trigger->isCycling());
  trigger->TriggerCycleAnimation();  // ignored while cycling

  // Times count from the start of the cycle, not from the previous row, so the rows must be in
  // rising order. The delay is 5 s: after 19 frames (4.75 s) the first tag still shows, and the
  // 20th brings the second. The cycle is over as soon as the last tag appears, with no closing
  // delay.
  struct Step {
    double at;
    const char* shown;
    bool cycling;
  };
  // Quarter-second frames add up exactly.
  const Step steps[] = {{4.75, "Tip 0", true}, {5.0, "Tip 1", true}, {9.75, "Tip 1", true}, {10.0, "Tip 2", false}};
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    while (now < s.at) {
      host.Step(0.25);
      now += 0.25;
    }
    EXPECT_EQ(label->text, s.shown);
    EXPECT_EQ(trigger->isCycling(), s.cycling);
  }
  host.RunFor(10);
  EXPECT_EQ(label->text, "Tip 2") << "no second cycle was queued";

  // It does not follow the language; it shows the new one at its next term.
  L::SetCurrentLanguage(1);
  EXPECT_EQ(label->text, "Tip 2");
  // Shows the tag at DefaultIndex, here still 0, in the language now selected.
  trigger->LocalizeLabels();
  EXPECT_EQ(label->text, "Consejo 0");
}

TEST_F(LocalizedWidgetsTest, CycleEdgeCases) {
  eng::TextLabel* label = MakeLabel("tips", "before");
  LocalizeUITrigger* trigger = Trigger(label, {});
  trigger->TriggerCycleAnimation();
  EXPECT_FALSE(trigger->isCycling()) << "no tags: the cycle ends at once";
  EXPECT_EQ(label->text, "before");

  trigger->Tags = {"tag0", "tag1"};
  // Two tags make 0 and 1 the valid indexes; 2 is the first one past the end. An index outside the
  // list leaves the label alone.
  for (int index : {-1, 2, 7}) {
    trigger->DefaultIndex = index;
    trigger->LocalizeLabels();
    EXPECT_EQ(label->text, "before") << index;
  }
  trigger->DefaultIndex = 1;
  trigger->LocalizeLabels();
  EXPECT_EQ(label->text, "Tip 1");
}

// A trigger ignores requests while it is cycling. If being hidden or disabled did not end that
// state, the trigger could not be used again afterwards.
TEST_F(LocalizedWidgetsTest, ACycleCutShortByHidingTheLabelCanCycleAgain) {
  struct Case {
    const char* name;
    bool hideObject;  // else only the component is disabled
  };
  for (const Case c : {Case{"object hidden", true}, Case{"component disabled", false}}) {
    SCOPED_TRACE(c.name);
    eng::TextLabel* label = MakeLabel(c.name, "before");
    LocalizeUITrigger* trigger = Trigger(label, {"tag0", "tag1", "tag2"});
    trigger->TriggerCycleAnimation();
    // One second into the second tag. Left alone, the cycle would reach the third tag 4 s later,
    // well within the 10 s run below.
    host.RunFor(6);
    ASSERT_EQ(label->text, "Tip 1");

    if (c.hideObject) {
      label->gameObject().SetActive(false);
    } else {
      trigger->SetEnabled(false);
    }
    host.RunFor(10);
    EXPECT_EQ(label->text, "Tip 1") << "the cut cycle runs no further";
    EXPECT_FALSE(trigger->isCycling());

    if (c.hideObject) {
      label->gameObject().SetActive(true);
    } else {
      trigger->SetEnabled(true);
    }
    trigger->TriggerCycleAnimation();
    EXPECT_EQ(label->text, "Tip 0") << "a fresh cycle starts";
    // The new cycle gets the full 5 s per tag again; nothing is left over from the one that was
    // cut.
    host.RunFor(5);
    EXPECT_EQ(label->text, "Tip 1");
    host.RunFor(5);
    EXPECT_EQ(label->text, "Tip 2");
    EXPECT_FALSE(trigger->isCycling());
  }
}

TEST_F(LocalizedWidgetsTest, TheDropDownListsEveryLanguageAndSwitchesAndSavesThePick) {
  // Becomes the third language, index 2, and gets no name term, which the last option below
  // depends on.
  L::AddNewLanguage("fr");  // as a download adds one before the screen starts
  L::SetCurrentLanguage(1);
  eng::GameObject* object = host.CreateObject("language");
  auto* dropdown = object->AddComponent<eng::Dropdown>();
  dropdown->captionText = MakeLabel("caption");
  auto* setter = object->AddComponent<LocalizationSetter>();
  setter->LaugaugeDropdown = dropdown;
  // Connected before the setter's start, so a change raised while the list is being filled would
  // reach UpdateLocalization and show up in the count.
  dropdown->onValueChanged.AddPersistentListener(setter, [setter](int) { setter->UpdateLocalization(); });
  int raised = 0;
  // Added after the switch to Spanish above, so that switch is not counted.
  L::OnLocalize.Add(nullptr, "count", [&] { ++raised; });
  host.Step();

  ASSERT_EQ(dropdown->options.size(), 3u);
  EXPECT_EQ(dropdown->options[0].text, "English");
  // Names are looked up in the current language: this term has both texts and shows the Spanish
  // one.
  EXPECT_EQ(dropdown->options[1].text, "Español");
  EXPECT_EQ(dropdown->options[2].text, "Langauge_fr") << "a language without a name term shows the term";
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(dropdown->captionText->text, "Español");
  EXPECT_EQ(raised, 0) << "showing the current language switches nothing";

  // Follows the route of a player's pick: the change event calls UpdateLocalization, which
  // switches the language, saves the index and raises OnLocalize once.
  dropdown->SelectOption(0);
  EXPECT_EQ(L::GetCurrentLangaugeIndex(), 0);
  EXPECT_EQ(eng::SavedSettings::GetInt("LanguageSettings", -1), 0);
  EXPECT_EQ(raised, 1);
}

}  // namespace
