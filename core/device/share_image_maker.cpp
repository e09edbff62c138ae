// Share images: the generator's set-up, its capture at the end of the frame,
// the PNG and the share sheet, and the template with the four layouts.
#include "core/device/share_image_maker.h"

#include "core/text/localization_manager.h"
#include "engine/ui/canvas.h"
#include "engine/base/data_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/shape.h"
#include "engine/ui/vector_image.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_renderer.h"
#include "engine/scene/world.h"

// Builds a share picture off screen from a template and hands it over as a texture or shares it
// directly. CreateNewShareImage instantiates the template, Setup activates one layout and fills
// its texts, and the routine captures that layout's camera at the end of the frame, then destroys
// the generator. This reference allows one generator at a time. The template must be registered
// before the first request, and its four layouts are built in the order of the type values,
// because those values index the sizes, cameras and layout objects.
eng::Ref<ShareImageMaker> ShareImageMaker::sActiveShareImage;

namespace {
using Type = ShareImageMaker::ShareImageType;

// Values 0 to 3 double as array indexes; this check keeps None and any other value from being used
// as one.
bool HasLayout(Type type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < 4; }
size_t Index(Type type) { return static_cast<size_t>(type); }
}  // namespace

ShareImageMaker* ShareImageMaker::CreateNewShareImage(ShareImageType type, const std::vector<std::string>& texts,
                                                      ShareImageReadyHandler onReady) {
  // While a generator is live the new type, texts and handler are dropped and the running one is
  // returned, so a non-null result does not mean that this request was taken. One already being
  // destroyed does not count as live.
  if (ShareImageMaker* live = sActiveShareImage.get(); live && !live->isDestroying()) return live;
  if (!HasLayout(type)) {
    eng::Log::Error("[ShareImageMaker] No share image layout for kind " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  eng::GameObject* object = eng::Resources::Instantiate(kTemplatePath, nullptr);
  ShareImageMaker* maker = object ? object->GetComponent<ShareImageMaker>() : nullptr;
  if (maker == nullptr) {
    eng::Log::Error("[ShareImageMaker] The share image template could not be built");
    // A template without the component would otherwise leave its object behind in the scene.
    if (object) eng::Destroy(object);
    return nullptr;
  }
  object->SetName("temp_shareImage");
  // Set before Setup starts the capture, so that further requests find this generator until the
  // routine clears it.
  sActiveShareImage = maker;
  maker->Setup(type, texts, std::move(onReady));
  return maker;
}

// Returns a pointer to the member list itself, so it is valid only as long as this component; null
// stands for a type without a layout.
std::vector<eng::Ref<eng::TextLabel>>* ShareImageMaker::Slots(ShareImageType type) {
  switch (type) {
    case ShareImageType::Promo:
      return &Promo_ShareImageTextValues;
    case ShareImageType::Square:
      return &Square_ShareImageTextValues;
    case ShareImageType::Rectangle:
      return &Rectangle_ShareImageTextValues;
    case ShareImageType::PromoSquare:
      return &Promo_SquareShareImageTextValues;
    default:
      return nullptr;
  }
}

void ShareImageMaker::Setup(ShareImageType type, const std::vector<std::string>& texts,
                            ShareImageReadyHandler onReady) {
  mType = type;
  mOnReady = std::move(onReady);
  for (size_t i = 0; i < ShareImageHandlers.size(); ++i) {
    // The template builds its layouts inactive; exactly the chosen one is switched on, and none
    // for a type without a layout.
    if (ShareImageHandlers[i]) ShareImageHandlers[i]->SetActive(HasLayout(type) && i == Index(type));
  }
  if (!HasLayout(type)) return;
  const ImageSize size = sImageSizes[Index(type)];
  mRenderTexture = eng::Texture::Create(size.width, size.height);
  // A camera with a target texture draws there and never on the screen.
  if (Index(type) < ActiveCameras.size() && ActiveCameras[Index(type)]) {
    ActiveCameras[Index(type)]->SetTargetTexture(mRenderTexture, size.width, size.height);
  }
  if (auto* slots = Slots(type)) {
    // Surplus texts are ignored, and slots without a text keep the template's wording.
    for (size_t k = 0; k < slots->size() && k < texts.size(); ++k) {
      if ((*slots)[k]) (*slots)[k]->text = texts[k];
    }
  }
  StartRoutine(CreateRenderTexture());
}

eng::Routine ShareImageMaker::CreateRenderTexture() {
  // Waiting lets the texts set in Setup go through this frame's layout before the picture is
  // drawn.
  co_await eng::EndOfFrame();
  // Indexing without a check is sound here because Setup starts this routine only for a type with
  // a layout.
  const ImageSize size = sImageSizes[Index(mType)];
  eng::SharedTexture picture;
  if (Index(mType) < ActiveCameras.size() && ActiveCameras[Index(mType)]) {
    // Drawn now, after this frame's layout, whatever the screen drew.
    picture = eng::UiRenderer::RenderCamera(*ActiveCameras[Index(mType)], size.width, size.height);
  }
  // Falls back to the texture the camera has been drawing into since Setup, when there is no
  // camera or the direct render gave nothing.
  if (!picture) picture = mRenderTexture;
  if (picture) {
    // A caller with its own handler shares the picture its own way; sharing
    // it here too would open a second sheet for the same press.
    if (mOnReady) {
      // The handler runs while this generator is still the active one, so a new share image
      // requested from inside it would be dropped.
      mOnReady(picture);
    } else {
      CustomShare(picture, "", "", kShareFileName);
    }
  } else {
    eng::Log::Error("[ShareImageMaker] The share image could not be rendered");
  }
  mOnReady = nullptr;
  eng::Destroy(&gameObject());
  // Clearing the reference lets the next request build a new generator.
  sActiveShareImage = nullptr;
}

bool ShareImageMaker::CustomShare(const eng::SharedTexture& texture, const std::string& subjectTerm,
                                  const std::string& textTerm, const std::string& fileName) {
  const std::string subject = LocalizationManager::getLocalization(subjectTerm);
  const std::string text = LocalizationManager::getLocalization(textTerm);
  const std::string path = eng::DataFolder::TemporaryCachePath() + "/" + fileName;
  eng::Log::Info("path: " + path);
  std::string error;
  // The null test comes first, so an absent texture is never dereferenced.
  if (!texture || !texture->SavePng(path, &error)) {
    eng::Log::Error("[ShareImageMaker] Could not write the share image " + path + ": " + error);
    return false;
  }
  eng::ShareSheet::Share(eng::ShareRequest{path, subject, text}, &ShareImageMaker::LogShareResult);
  return true;
}

void ShareImageMaker::LogShareResult(eng::ShareResult result, const std::string& app) {
  eng::Log::Info(std::string("Share result: ") + eng::ToString(result) + ", selected app: " + app);
}

namespace {

eng::GameObject* Area(eng::GameObject* parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
  eng::GameObject* o = parent->CreateChild(name);
  auto& rt = o->rectTransform();
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  // With no size delta the object covers exactly its anchor rectangle: anchors {0.05, 0.5} to
  // {0.95, 0.75} in a 1000 by 1000 parent give 900 by 250.
  rt.SetSizeDelta({0, 0});
  return o;
}

// Titles, codes and figures are in capitals and take the display face; a
// text with small letters falls back to the body face by itself.
eng::TextLabel* Label(eng::GameObject* parent, const std::string& name, const std::string& text, float size,
                      eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Color color = eng::Color::White()) {
  auto* label = Area(parent, name, anchorMin, anchorMax)->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->font = "Display";
  return label;
}

eng::Shape* Fill(eng::GameObject* parent, const std::string& name, const eng::ShapeStyle& style, eng::Vec2 anchorMin,
                 eng::Vec2 anchorMax) {
  auto* shape = Area(parent, name, anchorMin, anchorMax)->AddComponent<eng::Shape>();
  shape->style = style;
  shape->raycastTarget = false;
  return shape;
}

eng::ShapeStyle Shade(eng::Rgba8 top, eng::Rgba8 bottom, eng::ShapeStyle::Fill fill = eng::ShapeStyle::Fill::Vertical) {
  eng::ShapeStyle style;
  style.fill = fill;
  style.color = top;
  style.color2 = bottom;
  return style;
}

const eng::Color kNavy{0.09f, 0.11f, 0.27f, 1};
const eng::Color kGold{1.0f, 0.8f, 0.25f, 1};
const eng::Color kSoft{0.88f, 0.87f, 0.98f, 1};

// One layout: its camera, a canvas seen through it at the image's size, the
// background's shade with a glow behind the figures, the app's icon and the
// brand line; returns the canvas object for the slots.
eng::GameObject* Layout(eng::GameObject* root, ShareImageMaker& maker, const char* name,
                        ShareImageMaker::ImageSize size) {
  eng::GameObject* layout = root->CreateChild(name);
  auto* camera = layout->AddComponent<eng::Camera>();
  camera->backgroundColor = kNavy;
  // Gives the camera a target from the start, so it does not draw to the screen; Setup later
  // replaces it with the texture kept for the capture.
  camera->SetTargetTexture(eng::Texture::Create(size.width, size.height), size.width, size.height);
  eng::GameObject* canvasObject = layout->CreateChild("Canvas");
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->worldCamera = camera;
  // With the reference equal to the image's size, one canvas unit is one pixel of the picture, so
  // the font sizes below are in image pixels.
  canvas->referenceResolution = {static_cast<float>(size.width), static_cast<float>(size.height)};
  canvas->matchWidthOrHeight = 0.5f;
  Fill(canvasObject, "Background", Shade({58, 30, 110, 255}, {12, 14, 44, 255}), {0, 0}, {1, 1});
  Fill(canvasObject, "Glow", Shade({120, 70, 200, 110}, {120, 70, 200, 0}, eng::ShapeStyle::Fill::Radial),
       {-0.2f, 0.0f}, {1.2f, 0.8f});
  const bool tall = size.height > size.width;
  // Wide means more than 3:2. A 1600 by 900 image qualifies, since 900 * 3 / 2 is 1350; 1200 by
  // 800 gives exactly 1200 and does not.
  const bool wide = size.width > size.height * 3 / 2;
  const float bandBottom = tall ? 0.86f : 0.8f;
  Fill(canvasObject, "Band", Shade({214, 40, 108, 255}, {150, 22, 86, 255}), {0, bandBottom}, {1, 1});
  // The icon and the name side by side in the band.
  const float iconSide = (1 - bandBottom) * static_cast<float>(size.height) * 0.7f;
  // Anchors are fractions of each side, so the pixel side is divided by the width to keep the icon
  // square. At 1000 by 1000 the band is 0.2 high, the side 140 pixels and the width 0.14, matching
  // the height from 0.83 to 0.97.
  const float iconWidth = iconSide / static_cast<float>(size.width);
  const float iconLeft = wide ? 0.36f : (tall ? 0.22f : 0.24f);
  eng::GameObject* icon = Area(canvasObject, "AppIcon", {iconLeft, bandBottom + (1 - bandBottom) * 0.15f},
                               {iconLeft + iconWidth, bandBottom + (1 - bandBottom) * 0.85f});
  icon->AddComponent<eng::VectorGraphic>()->path = "Art/app_icon.svg";
  // The name starts at the icon's right edge; in that square example it runs from 0.38 to 0.8.
  Label(canvasObject, "Brand", "TOVALIN", tall ? 150.0f : 120.0f, {iconLeft + iconWidth, bandBottom},
        {1 - iconLeft + 0.04f, 1});
  layout->SetActive(false);
  // The layout and its camera are appended together, so both lists keep the same index for one
  // layout.
  maker.ShareImageHandlers.push_back(layout);
  maker.ActiveCameras.push_back(camera);
  return canvasObject;
}

// A translucent card behind a group of slots.
void Card(eng::GameObject* canvas, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
  eng::ShapeStyle style = Shade({255, 255, 255, 36}, {255, 255, 255, 14});
  style.radius = 56;
  style.borderWidth = 3;
  style.borderColor = {255, 255, 255, 50};
  Fill(canvas, name, style, anchorMin, anchorMax);
}

// The promo layouts: the invitation line and the code.
void PromoSlots(eng::GameObject* canvas, std::vector<eng::Ref<eng::TextLabel>>& slots, float scale) {
  // The order of push_back is the order in which a caller's texts are assigned: first the
  // invitation, then the code.
  slots.push_back(Label(canvas, "Invite", "Join @player + get bonus cookies", 64 * scale, {0.05f, 0.5f}, {0.95f, 0.75f}));
  Card(canvas, "CodeCard", {0.12f, 0.08f}, {0.88f, 0.48f});
  // The caption is not added to the slots, so the caller's texts never replace it.
  Label(canvas, "CodeCaption", "PROMO CODE", 48 * scale, {0.05f, 0.36f}, {0.95f, 0.46f}, kSoft);
  slots.push_back(Label(canvas, "Code", "TOVA00000", 150 * scale, {0.05f, 0.1f}, {0.95f, 0.36f}, kGold));
}

// The result layouts: time, rank and the total, each figure on its card.
void StatsSlots(eng::GameObject* canvas, std::vector<eng::Ref<eng::TextLabel>>& slots, float scale) {
  Card(canvas, "TimeCard", {0.07f, 0.47f}, {0.93f, 0.77f});
  Card(canvas, "RankCard", {0.07f, 0.06f}, {0.93f, 0.44f});
  // The slots run time title, time, rank title, rank, total; changing this order would put
  // callers' texts in the wrong places.
  slots.push_back(Label(canvas, "TimeTitle", "@PLAYER'S TIME", 56 * scale, {0.1f, 0.66f}, {0.9f, 0.76f}, kSoft));
  slots.push_back(Label(canvas, "Time", "00:00:00:00", 150 * scale, {0.05f, 0.49f}, {0.95f, 0.66f}, kGold));
  slots.push_back(Label(canvas, "RankTitle", "@PLAYER'S RANK", 56 * scale, {0.1f, 0.33f}, {0.9f, 0.43f}, kSoft));
  slots.push_back(Label(canvas, "Rank", "#1", 150 * scale, {0.05f, 0.17f}, {0.95f, 0.33f}, kGold));
  slots.push_back(Label(canvas, "Total", "of 1", 52 * scale, {0.1f, 0.08f}, {0.9f, 0.17f}, kSoft));
}

}  // namespace

void ShareImageMaker::RegisterTemplate() {
  // The builder makes a complete set of four layouts on each run, so texts changed in one
  // generator do not carry over to the next.
  eng::Resources::RegisterPrefab(kTemplatePath, [](eng::World& world, eng::GameObject* parent) {
    eng::GameObject* root = world.CreateObject("ShareImageGenerator", parent);
    auto* maker = root->AddComponent<ShareImageMaker>();
    // The order of these four calls fixes the indexes 0 to 3 and must agree with the type values
    // and the size table. The last argument scales the fonts: 1.4 turns the code's 150 into 210.
    PromoSlots(Layout(root, *maker, "Promo", sImageSizes[0]), maker->Promo_ShareImageTextValues, 1.4f);
    StatsSlots(Layout(root, *maker, "Square", sImageSizes[1]), maker->Square_ShareImageTextValues, 1.0f);
    StatsSlots(Layout(root, *maker, "Rectangle", sImageSizes[2]), maker->Rectangle_ShareImageTextValues, 1.1f);
    PromoSlots(Layout(root, *maker, "PromoSquare", sImageSizes[3]), maker->Promo_SquareShareImageTextValues, 1.0f);
    return root;
  });
}
