// The "Settings" scene: the language drop-down, the reminder question,
// log-out, the way to deleting the account, the version and the ways back.
#include "screens/settings_scene.h"

#include <functional>

#include "core/app/log_out_player.h"
#include "core/device/os_notification_manager.h"
#include "core/text/localization_setter.h"
#include "core/text/localize_ui_trigger.h"
#include "core/ui/display_version_number.h"
#include "core/ui/dropdown_option_list.h"
#include "core/ui/on_mobile_back_btn.h"
#include "engine/ui/dropdown.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/scene.h"
#include "screens/settings_state.h"
#include "screens/ui_factory.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;

const eng::Color kBackground{0.09f, 0.11f, 0.27f, 1};
const eng::Color kRow{0.16f, 0.38f, 0.88f, 1};  // dark enough for white captions
const eng::Color kDanger{0.85f, 0.22f, 0.3f, 1};
constexpr Vec2 kWide{760, 130};
// The title, the field and the open list all take their height from this value, so they move
// together.
constexpr float kDropdownY = 450;
constexpr float kOptionHeight = 120;

// Wraps one of the screen's methods as a press handler. The reference is tested at each press, so
// a press that finds no screen does nothing.
std::function<void()> Call(eng::Ref<SettingsState> screen, void (SettingsState::*op)()) {
  return [screen, op] {
    if (SettingsState* s = screen.get()) (s->*op)();
  };
}

// A button whose caption follows the language.
eng::Button* TermButton(eng::GameObject* parent, const char* name, const char* term, Vec2 center, Vec2 size,
                        eng::Color color, std::function<void()> onClick, eng::Color captionColor = ui::kInk) {
  // Built with an empty caption, since the next step fills it from the term.
  eng::Button* button = ui::MakeButton(parent, name, "", center, size, color, std::move(onClick), captionColor);
  // Finds the label that MakeButton adds even for an empty caption.
  ui::Localized(button->gameObject().GetComponentInChildren<eng::TextLabel>(), term);
  return button;
}

// A main button standing over the backdrop, with a shadow under it.
eng::Button* Raised(eng::Button* button) {
  ui::DropShadowUnder(&button->gameObject(), look::Lift::Button);
  return button;
}

// Builds the tree from back to front: later children lie over earlier ones, so the backdrop comes
// first and the language list with its blocker last. Handlers hold references to the components
// they call, not bare pointers.
void BuildSettings(eng::Scene& scene) {
  ui::ScreenRoot root = ui::MakeScreenRoot(scene, "Settings");
  auto* state = root.object->AddComponent<SettingsState>();
  state->StateName = "Settings";
  state->UICanvas = root.canvas;
  state->UICanvasGroup = root.group;
  state->CameraColor = kBackground;
  const eng::Ref<SettingsState> screen(state);

  eng::Image* backdrop = ui::Panel(root.object, "Backdrop", {0, 0}, {1080, 1920}, kBackground);
  ui::Stretch(&backdrop->gameObject());
  backdrop->raycastTarget = false;
  ui::Localized(ui::Label(root.object, "Title", "", {0, 800}, {800, 120}, 80, TextAnchor::MiddleCenter, ui::kAccent),
                "settings_title");
  // This button, the "Back" button and the phone's back key all end in CloseSettings, which
  // ignores further calls once the screen is leaving.
  ui::MakeButton(root.object, "Close", "X", {420, 850}, {130, 130}, ui::kPanel, Call(screen, &SettingsState::CloseSettings),
                 ui::kPaper);

  // The language.
  ui::Localized(ui::Label(root.object, "LanguageTitle", "", {0, kDropdownY + 115}, {760, 80}, 44,
                          TextAnchor::MiddleCenter, ui::kAccent),
                "settings_language");
  // The field is a plain panel, not a MakeButton, because the Dropdown component itself handles
  // the presses and needs the panel as its target graphic.
  eng::Image* field = ui::Panel(root.object, "Language", {0, kDropdownY}, kWide, ui::kField);
  ui::DropShadowUnder(&field->gameObject(), look::Lift::Button);
  auto* dropdown = field->gameObject().AddComponent<eng::Dropdown>();
  dropdown->targetGraphic = field;
  eng::TextLabel* caption = ui::Label(&field->gameObject(), "Caption", "", {0, 0}, kWide, 52,
                                      TextAnchor::MiddleCenter, ui::kInk);
  // Option names are shown as they stand, without reading tags in them as markup.
  caption->richText = false;
  ui::Stretch(&caption->gameObject(), 30, 0, 30, 0);
  dropdown->captionText = caption;
  auto* setter = field->gameObject().AddComponent<LocalizationSetter>();
  setter->LaugaugeDropdown = dropdown;
  const eng::Ref<LocalizationSetter> setterRef(setter);
  // The new index is dropped here, as the setter already holds the drop-down it belongs to.
  dropdown->onValueChanged.AddPersistentListener(setter, [setterRef](int) {
    if (LocalizationSetter* s = setterRef.get()) s->UpdateLocalization();
  });
  // The screen hides an open list through this field before it loads another state.
  state->LanguageDropdown = dropdown;

  // Reminders, log-out and the account.
  auto* notifications = root.object->AddComponent<ToggleNotifications>();
  const eng::Ref<ToggleNotifications> notificationsRef(notifications);
  // The three main buttons stand 180 apart, at 200, 20 and -160. Being 130 high, they keep gaps of
  // 50 between them.
  Raised(TermButton(root.object, "Notifications", "settings_notifications", {0, 200}, kWide, kRow, [notificationsRef] {
    if (ToggleNotifications* t = notificationsRef.get()) t->OpenNotificationPrompt();
  }, ui::kPaper));
  auto* logOut = root.object->AddComponent<LogOutPlayer>();
  const eng::Ref<LogOutPlayer> logOutRef(logOut);
  // Log-out calls its own component and does not pass through the screen's Leave, so it neither
  // checks nor sets the leaving flag.
  Raised(TermButton(root.object, "LogOut", "settings_log_out", {0, 20}, kWide, ui::kAccent, [logOutRef] {
    if (LogOutPlayer* l = logOutRef.get()) l->LogOut();
  }));
  // The screen passes its own state id along, so that the deletion screen knows where to return.
  Raised(TermButton(root.object, "DeleteAccount", "settings_delete_account", {0, -160}, kWide, kDanger,
                    Call(screen, &SettingsState::OpenDeleteAccount), ui::kPaper));

  // A few hints, one after another, under the buttons.
  // As wide as the buttons, so a two-line hint breaks evenly.
  eng::TextLabel* hint = ui::Label(root.object, "Hint", "", {0, -380}, {kWide.x, 160}, 40, TextAnchor::MiddleCenter,
                                   ui::kPaper);
  // The label starts empty. The cycle through the tags is started by the state, in
  // OnCompleteStartAnimation, and not by this builder.
  auto* hints = hint->gameObject().AddComponent<LocalizeUITrigger>();
  hints->TMPLabel = hint;
  hints->Tags = {"settings_hint_language", "settings_hint_reminders", "settings_hint_version"};
  hints->DelayBetweenTags = 5.0f;
  state->Hints = hints;

  // The ways back and the version.
  TermButton(root.object, "Back", "scene_back", {0, -620}, kWide, ui::kPanel, Call(screen, &SettingsState::CloseSettings),
             ui::kPaper);
  auto* back = root.object->AddComponent<OnMobileBackBtn>();
  // The state is given as the listener's owner, and the handler tests its own reference as well.
  back->OnBackButtonPressed.AddPersistentListener(state, Call(screen, &SettingsState::CloseSettings));
  eng::TextLabel* version = ui::Label(root.object, "Version", "", {0, -850}, {800, 70}, 36, TextAnchor::MiddleCenter,
                                      ui::kPaper);
  version->richText = false;
  auto* versionNumber = version->gameObject().AddComponent<DisplayVersionNumber>();
  versionNumber->Label = version;
  versionNumber->Prefix = "settings_version";

  // The open list of the drop-down, over everything else; a tap beside it
  // closes it.
  eng::Image* blocker = ui::Panel(root.object, "ListBlocker", {0, 0}, {1080, 1920}, eng::Color{0, 0, 0, 0.35f});
  ui::Stretch(&blocker->gameObject());
  // Added by hand instead of through MakeButton, as the blocker needs no caption and no press
  // effect.
  auto* blockerButton = blocker->gameObject().AddComponent<eng::Button>();
  blockerButton->targetGraphic = blocker;
  // Places the list's top edge on the field's bottom edge: 450 - 65 - 120 gives a centre of 265,
  // and with a height of 240 the list runs from 385 down to 145. It is two rows high and covers
  // the reminder button while open.
  eng::GameObject* list = ui::Box(root.object, "LanguageList", {0, kDropdownY - kWide.y / 2 - kOptionHeight},
                                  {kWide.x, 2 * kOptionHeight});
  eng::GameObject* rows = list->CreateChild("Rows");
  ui::Stretch(rows);
  // On the screen's root: the list's own object is hidden while closed.
  auto* options = root.object->AddComponent<DropdownOptionList>();
  // Ties the drop-down, which holds the options, to the objects that show them. The row height is
  // the one the list's size was computed from, so change both through kOptionHeight.
  options->Source = dropdown;
  options->ListRoot = list;
  options->Rows = rows;
  options->Blocker = &blocker->gameObject();
  options->RowHeight = kOptionHeight;
  options->FontSize = 52;
  options->RowColor = ui::kField;
  options->SelectedRowColor = ui::kAccent;
  options->TextColor = ui::kInk;
  ui::DropShadowUnder(list);
  // List and blocker start hidden together; a blocker left active would swallow every tap on the
  // screen.
  list->SetActive(false);
  blocker->gameObject().SetActive(false);
  const eng::Ref<DropdownOptionList> optionsRef(options);
  // Closes through the list component, so that it can deal with the list and the blocker together.
  blockerButton->onClick.AddPersistentListener(options, [optionsRef] {
    if (DropdownOptionList* o = optionsRef.get()) o->Close();
  });
}

}  // namespace

// Hands over the builder under its name; nothing is built until it is run with a scene.
void RegisterSettingsScene() { eng::SceneRegistry::Register("Settings", BuildSettings); }
