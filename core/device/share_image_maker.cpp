// Share images: the generator's set-up, its capture at the end of the frame,
// the PNG and the share sheet, and the template with the four layouts.
#include "core/device/share_image_maker.h"

#include "core/text/localization_manager.h"
#include "engine/ui/canvas.h"
#include "engine/base/data_folder.h"
#include "engine/ui/image.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_renderer.h"
#include "engine/scene/world.h"

eng::Ref<ShareImageMaker> ShareImageMaker::sActiveShareImage;

namespace {
using Type = ShareImageMaker::ShareImageType;

bool HasLayout(Type type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < 4; }
size_t Index(Type type) { return static_cast<size_t>(type); }
}  // namespace

ShareImageMaker* ShareImageMaker::CreateNewShareImage(ShareImageType type, const std::vector<std::string>& texts,
                                                      ShareImageReadyHandler onReady) {
  if (ShareImageMaker* live = sActiveShareImage.get(); live && !live->isDestroying()) return live;
  if (!HasLayout(type)) {
    eng::Log::Error("[ShareImageMaker] No share image layout for kind " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  eng::GameObject* object = eng::Resources::Instantiate(kTemplatePath, nullptr);
  ShareImageMaker* maker = object ? object->GetComponent<ShareImageMaker>() : nullptr;
  if (maker == nullptr) {
    eng::Log::Error("[ShareImageMaker] The share image template could not be built");
    if (object) eng::Destroy(object);
    return nullptr;
  }
  object->SetName("temp_shareImage");
  sActiveShareImage = maker;
  maker->Setup(type, texts, std::move(onReady));
  return maker;
}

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
    for (size_t k = 0; k < slots->size() && k < texts.size(); ++k) {
      if ((*slots)[k]) (*slots)[k]->text = texts[k];
    }
  }
  StartRoutine(CreateRenderTexture());
}

eng::Routine ShareImageMaker::CreateRenderTexture() {
  co_await eng::EndOfFrame();
  const ImageSize size = sImageSizes[Index(mType)];
  eng::SharedTexture picture;
  if (Index(mType) < ActiveCameras.size() && ActiveCameras[Index(mType)]) {
    // Drawn now, after this frame's layout, whatever the screen drew.
    picture = eng::UiRenderer::RenderCamera(*ActiveCameras[Index(mType)], size.width, size.height);
  }
  if (!picture) picture = mRenderTexture;
  if (picture) {
    // A caller with its own handler shares the picture its own way; sharing
    // it here too would open a second sheet for the same press.
    if (mOnReady) {
      mOnReady(picture);
    } else {
      CustomShare(picture, "", "", kShareFileName);
    }
  } else {
    eng::Log::Error("[ShareImageMaker] The share image could not be rendered");
  }
  mOnReady = nullptr;
  eng::Destroy(&gameObject());
  sActiveShareImage = nullptr;
}

bool ShareImageMaker::CustomShare(const eng::SharedTexture& texture, const std::string& subjectTerm,
                                  const std::string& textTerm, const std::string& fileName) {
  const std::string subject = LocalizationManager::getLocalization(subjectTerm);
  const std::string text = LocalizationManager::getLocalization(textTerm);
  const std::string path = eng::DataFolder::TemporaryCachePath() + "/" + fileName;
  eng::Log::Info("path: " + path);
  std::string error;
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

eng::TextLabel* Label(eng::GameObject* parent, const std::string& name, const std::string& text, float size,
                      eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Color color = eng::Color::White()) {
  eng::GameObject* o = parent->CreateChild(name);
  auto& rt = o->rectTransform();
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  rt.SetSizeDelta({0, 0});
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = eng::TextAnchor::MiddleCenter;
  return label;
}

eng::Image* Fill(eng::GameObject* parent, const std::string& name, eng::Color color, eng::Vec2 anchorMin,
                 eng::Vec2 anchorMax) {
  eng::GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetAnchorMin(anchorMin);
  o->rectTransform().SetAnchorMax(anchorMax);
  o->rectTransform().SetSizeDelta({0, 0});
  auto* image = o->AddComponent<eng::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

const eng::Color kPink{0.925f, 0.267f, 0.506f, 1};
const eng::Color kNavy{0.09f, 0.11f, 0.27f, 1};
const eng::Color kGold{1.0f, 0.8f, 0.25f, 1};

// One layout: its camera, a canvas seen through it at the image's size, the
// background and the brand line; returns the canvas object for the slots.
eng::GameObject* Layout(eng::GameObject* root, ShareImageMaker& maker, const char* name,
                        ShareImageMaker::ImageSize size) {
  eng::GameObject* layout = root->CreateChild(name);
  auto* camera = layout->AddComponent<eng::Camera>();
  camera->backgroundColor = kNavy;
  camera->SetTargetTexture(eng::Texture::Create(size.width, size.height), size.width, size.height);
  eng::GameObject* canvasObject = layout->CreateChild("Canvas");
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->worldCamera = camera;
  canvas->referenceResolution = {static_cast<float>(size.width), static_cast<float>(size.height)};
  canvas->matchWidthOrHeight = 0.5f;
  Fill(canvasObject, "Background", kNavy, {0, 0}, {1, 1});
  Fill(canvasObject, "Band", kPink, {0, 0.82f}, {1, 1});
  Label(canvasObject, "Brand", "TOVALIN", size.height > size.width ? 120.0f : 96.0f, {0, 0.82f}, {1, 1});
  layout->SetActive(false);
  maker.ShareImageHandlers.push_back(layout);
  maker.ActiveCameras.push_back(camera);
  return canvasObject;
}

// The promo layouts: the invitation line and the code.
void PromoSlots(eng::GameObject* canvas, std::vector<eng::Ref<eng::TextLabel>>& slots, float scale) {
  slots.push_back(Label(canvas, "Invite", "Join @player + get bonus cookies", 64 * scale, {0.05f, 0.5f}, {0.95f, 0.75f}));
  Label(canvas, "CodeCaption", "PROMO CODE", 44 * scale, {0.05f, 0.38f}, {0.95f, 0.48f}, kGold);
  slots.push_back(Label(canvas, "Code", "TOVA00000", 120 * scale, {0.05f, 0.12f}, {0.95f, 0.38f}, kGold));
}

// The result layouts: time, rank and the total.
void StatsSlots(eng::GameObject* canvas, std::vector<eng::Ref<eng::TextLabel>>& slots, float scale) {
  slots.push_back(Label(canvas, "TimeTitle", "@PLAYER'S TIME", 48 * scale, {0.05f, 0.66f}, {0.95f, 0.76f}));
  slots.push_back(Label(canvas, "Time", "00:00:00:00", 110 * scale, {0.05f, 0.5f}, {0.95f, 0.66f}, kGold));
  slots.push_back(Label(canvas, "RankTitle", "@PLAYER'S RANK", 48 * scale, {0.05f, 0.36f}, {0.95f, 0.46f}));
  slots.push_back(Label(canvas, "Rank", "#1", 110 * scale, {0.05f, 0.2f}, {0.95f, 0.36f}, kGold));
  slots.push_back(Label(canvas, "Total", "of 1", 48 * scale, {0.05f, 0.08f}, {0.95f, 0.2f}));
}

}  // namespace

void ShareImageMaker::RegisterTemplate() {
  eng::Resources::RegisterPrefab(kTemplatePath, [](eng::World& world, eng::GameObject* parent) {
    eng::GameObject* root = world.CreateObject("ShareImageGenerator", parent);
    auto* maker = root->AddComponent<ShareImageMaker>();
    PromoSlots(Layout(root, *maker, "Promo", sImageSizes[0]), maker->Promo_ShareImageTextValues, 1.4f);
    StatsSlots(Layout(root, *maker, "Square", sImageSizes[1]), maker->Square_ShareImageTextValues, 1.0f);
    StatsSlots(Layout(root, *maker, "Rectangle", sImageSizes[2]), maker->Rectangle_ShareImageTextValues, 1.1f);
    PromoSlots(Layout(root, *maker, "PromoSquare", sImageSizes[3]), maker->Promo_SquareShareImageTextValues, 1.0f);
    return root;
  });
}
