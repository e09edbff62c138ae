// The chained input fields: the input mask, the boxes and drawn caret of a
// code-entry row, and the key events raised as the player types, one
// character a frame through the input layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/chained_input_field_handler.h"
#include "core/ui/chained_input_field_helper.h"
#include "core/ui/input_text_formatter.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"

namespace {

// Every `#` in the format takes the next typed character, whatever it is, and marks left over stay
// as `#`. Empty input gives an empty label, not the bare mask. The default format has ten marks,
// so of the fifteen digits in "555010019912345" the last five are dropped. The "ñé" case holds the
// mask to whole characters: filling by bytes would split each letter over two marks.
TEST(InputTextFormatterTest, MaskTable) {
  struct Case {
    const char* format;
    const char* input;
    const char* label;
  };
  const Case cases[] = {
      {InputTextFormatter::kDefaultFormat, "", ""},
      {InputTextFormatter::kDefaultFormat, "555", "(555) - ### - ####"},
      {InputTextFormatter::kDefaultFormat, "5550100199", "(555) - 010 - 0199"},
      {InputTextFormatter::kDefaultFormat, "555010019912345", "(555) - 010 - 0199"},
      {InputTextFormatter::kDefaultFormat, "5", "(5##) - ### - ####"},
      {"##-##", "ab", "ab-##"},
      {"no marks", "123", "no marks"},
      {"#·#", "ñé", "ñ·é"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputTextFormatter::Apply(c.format, c.input), c.label) << c.format << " / " << c.input;
  }
}

// UiSystem is installed in each test's own world, while the input layer is static, so TearDown
// resets it to keep typed text and focus from reaching the next test.
class ChainedFieldsTest : public testing::Test {
 protected:
  void SetUp() override { eng::UiSystem::Install(host.world()); }
  void TearDown() override { eng::Input::Reset(); }

  // The field and the label it writes to share one object, so the returned pointer is good only
  // while that object lives under `parent`.
  eng::InputField* MakeField(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = parent->CreateChild(name);
    auto* field = o->AddComponent<eng::InputField>();
    field->textComponent = o->AddComponent<eng::TextLabel>();
    return field;
  }
  // Types `text`, one character a frame.
  void TypeEach(const std::string& text) {
    // A frame follows each character, so change listeners see "1" and then "12", never both keys
    // at once.
    for (const char c : text) {
      eng::Input::InjectText(std::string(1, c));
      host.Step();
    }
  }

  eng::TestHost host;
};

TEST_F(ChainedFieldsTest, KeyEventsPerTypedCharacter) {
  // The helper sits on the row, before the field in the tree, so it reads
  // each key before the field takes it.
  eng::GameObject* row = host.CreateObject("row");
  auto* helper = row->AddComponent<ChainedInputFieldHelper>();
  eng::InputField* field = MakeField(row, "field");
  field->characterLimit = 3;
  helper->ActiveInputField = field;
  // The field's change event drives the limit check. With a limit of 3, typing the third character
  // raises max, while deleting back to "12" and "1" does not.
  field->onValueChanged.AddListener([helper](const std::string&) { helper->HandleHitMaxInput(); });
  std::vector<std::string> heard;
  helper->OnBackspace.AddListener([&] { heard.push_back("backspace"); });
  helper->OnBackspaceInEmptyField.AddListener([&] { heard.push_back("backspace-in-empty"); });
  helper->OnEnter.AddListener([&] { heard.push_back("enter"); });
  helper->OnMaxInput.AddListener([&] { heard.push_back("max"); });

  struct Step {
    const char* typed;
    std::vector<std::string> events;
    const char* text;
  };
  // The rows build on each other, as the text carries over. Backspace on "a" counts as a plain
  // backspace because the helper still sees the "a"; only the next one finds the field empty. Two
  // backspaces in one frame raise two events and take "123" to "1".
  const Step steps[] = {
      {"a", {}, "a"},
      {"\b", {"backspace"}, ""},
      {"\b", {"backspace-in-empty"}, ""},
      {"1", {}, "1"},
      {"2", {}, "12"},
      {"3", {"max"}, "123"},
      {"\b\b", {"backspace", "backspace"}, "1"},
      {"\r", {"enter"}, "1"},
  };
  host.Step();
  field->ActivateInputField();
  for (const Step& s : steps) {
    // Control characters would be unreadable in a failure message, so they are named by the first
    // character typed.
    SCOPED_TRACE(std::string("typed ") + (s.typed[0] == '\b' ? "backspace" : s.typed[0] == '\r' ? "return" : s.typed));
    heard.clear();
    eng::Input::InjectText(s.typed);
    host.Step();
    EXPECT_EQ(heard, s.events);
    EXPECT_EQ(field->text(), s.text);
  }
  // The return ended the edit: keys typed now raise nothing.
  EXPECT_FALSE(field->isFocused());
  // The last row left "enter" in the list, which would fail the emptiness check below.
  heard.clear();
  TypeEach("\b\r");
  EXPECT_TRUE(heard.empty());
}

// The limit keeps its default here, so HandleHitMaxInput runs after each of the ten characters and
// must raise nothing.
TEST_F(ChainedFieldsTest, NoLimitNeverRaisesMaxInput) {
  eng::GameObject* row = host.CreateObject("row");
  auto* helper = row->AddComponent<ChainedInputFieldHelper>();
  eng::InputField* field = MakeField(row, "field");
  helper->ActiveInputField = field;
  field->onValueChanged.AddListener([helper](const std::string&) { helper->HandleHitMaxInput(); });
  int max = 0;
  helper->OnMaxInput.AddListener([&] { ++max; });
  field->ActivateInputField();
  TypeEach("1234567890");
  EXPECT_EQ(field->text(), "1234567890");
  EXPECT_EQ(max, 0);
}

TEST_F(ChainedFieldsTest, BoxesShowTheMainTextAndTheCaretFollowsIt) {
  eng::GameObject* row = host.CreateObject("row");
  auto* handler = row->AddComponent<ChainedInputFieldHandler>();
  eng::InputField* main = MakeField(row, "main");
  main->caretBlinkRate = 0.5f;
  handler->MainInputField = main;
  for (int i = 0; i < 4; ++i) {
    eng::InputField* box = MakeField(row, "box" + std::to_string(i));
    // Box i sits at x = 100 * i, so the caret's x tells which box it is in: 200 is the third.
    box->gameObject().rectTransform().SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
    handler->Fields.emplace_back(box);
  }
  eng::GameObject* caret = row->CreateChild("caret");
  // No box is at -50, so finding the caret there proves that nothing has moved it yet.
  caret->rectTransform().SetAnchoredPosition({-50, 0});
  handler->CaratObject = caret;
  // The boxes are filled from the main field through this listener; without it they would not
  // follow the typing.
  main->onValueChanged.AddListener([handler](const std::string&) { handler->UpdateFields(); });
  auto boxes = [&] {
    std::vector<std::string> out;
    for (const auto& box : handler->Fields) out.push_back(box->text());
    return out;
  };

  host.Step();
  EXPECT_FALSE(caret->activeSelf()) << "hidden from the start";
  main->ActivateInputField();  // caret at 0: the caret object stays where the scene put it
  host.Step();
  EXPECT_FLOAT_EQ(caret->rectTransform().localPosition().x, -50);
  // It flips every blink rate's worth of seconds.
  host.RunFor(0.5);
  EXPECT_TRUE(caret->activeSelf());
  host.RunFor(0.5);
  EXPECT_FALSE(caret->activeSelf());

  TypeEach("12");
  host.Step();  // the row reads the caret the frame after the field moved it
  EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "", ""}));
  EXPECT_FLOAT_EQ(caret->rectTransform().localPosition().x, 200) << "in the box where the next digit goes";
  // The text is now "123456" for four boxes. The caret reached x = 300 after the third character,
  // and positions 4 to 6 have no box to move it to.
  TypeEach("3456");
  host.Step();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "3", "4"})) << "only the first characters show";
  EXPECT_FLOAT_EQ(caret->rectTransform().localPosition().x, 300) << "a caret past the last box stays put";
  // Three deletions leave "123": the fourth box empties and the caret, at position 3, belongs at
  // 300 again.
  TypeEach("\b\b\b");
  host.Step();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_FLOAT_EQ(caret->rectTransform().localPosition().x, 300);

  // Losing the focus hides the caret within the frame.
  host.RunFor(0.5);
  // Switched on by hand, so that finding it hidden a frame later comes from the lost focus and not
  // from the phase of the blink.
  caret->SetActive(true);
  main->DeactivateInputField();
  host.Step();
  EXPECT_FALSE(caret->activeSelf());
}

}  // namespace
