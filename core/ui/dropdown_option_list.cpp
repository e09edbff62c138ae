// The rows of an open drop-down.
#include "core/ui/dropdown_option_list.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

// Mirrors the state of Source into scene objects by polling it each frame. Update shows or hides
// the list and blocker, then compares the options and selected value with those last drawn and
// calls Rebuild on a difference. Taps go the other way: a row calls SelectOption and Close calls
// Hide on the drop-down, and the next Update picks up the result.
void DropdownOptionList::Close() {
  if (eng::Dropdown* dropdown = Source.get()) dropdown->Hide();
}

void DropdownOptionList::Update() {
  eng::Dropdown* dropdown = Source.get();
  const bool open = dropdown != nullptr && dropdown->isExpanded();
  if (eng::GameObject* list = ListRoot.get(); list && list->activeSelf() != open) list->SetActive(open);
  if (eng::GameObject* blocker = Blocker.get(); blocker && blocker->activeSelf() != open) blocker->SetActive(open);
  if (!open) return;
  // Compared in place: the rows are rebuilt only when the options changed.
  bool same = dropdown->options.size() == mShownTexts.size() && dropdown->value() == mShownValue;
  // Starting from `same` keeps the index in range, as the loop runs only when both lists have
  // equal length.
  for (size_t i = 0; same && i < mShownTexts.size(); ++i) same = dropdown->options[i].text == mShownTexts[i];
  if (same) return;
  std::vector<std::string> texts;
  for (const auto& option : dropdown->options) texts.push_back(option.text);
  // Must be set before Rebuild, which reads it to colour the selected row.
  mShownValue = dropdown->value();
  Rebuild(texts);
}

void DropdownOptionList::Rebuild(const std::vector<std::string>& texts) {
  eng::GameObject* rows = Rows.get();
  if (rows == nullptr) return;
  // Runs from the last child down, so the indexes still to visit hold even if a removal shortens
  // the list.
  for (int i = rows->childCount() - 1; i >= 0; --i) {
    // Renamed so a row of the old list is never taken for one of the new.
    rows->child(i)->SetName("old row");
    rows->child(i)->SetActive(false);
    eng::Destroy(rows->child(i));
  }
  // Stored only once Rows is known to exist; otherwise the stored texts stay as they were and do
  // not claim rows that were never made.
  mShownTexts = texts;
  eng::Ref<eng::Dropdown> source = Source;
  for (size_t i = 0; i < texts.size(); ++i) {
    eng::GameObject* row = rows->CreateChild("Option" + std::to_string(i));
    auto& rt = row->rectTransform();
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, RowHeight});
    // Rows hang from the top edge, y pointing up: with RowHeight 120, row 2 sits at -240.
    rt.SetAnchoredPosition({0, -RowHeight * static_cast<float>(i)});
    auto* image = row->AddComponent<eng::Image>();
    image->color = static_cast<int>(i) == mShownValue ? SelectedRowColor : RowColor;
    auto* button = row->AddComponent<eng::Button>();
    button->targetGraphic = image;
    const int index = static_cast<int>(i);
    // Captures its own copies of the reference and index, so the listener does not depend on the
    // loop variable or on a later change of Source.
    button->onClick.AddPersistentListener(this, [source, index] {
      if (eng::Dropdown* dropdown = source.get()) dropdown->SelectOption(index);
    });
    eng::GameObject* caption = row->CreateChild("Label");
    auto& crt = caption->rectTransform();
    crt.SetAnchorMin({0, 0});
    crt.SetAnchorMax({1, 1});
    // The anchors span the row, so a negative width leaves the caption 40 units narrower than it.
    crt.SetSizeDelta({-40, 0});
    crt.SetAnchoredPosition({0, 0});
    auto* label = caption->AddComponent<eng::TextLabel>();
    label->text = texts[i];
    label->fontSize = FontSize;
    label->color = TextColor;
    label->alignment = eng::TextAnchor::MiddleCenter;
    // Option texts are shown literally, even if they contain markup.
    label->richText = false;
  }
}
