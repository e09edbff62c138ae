// Parsed files and their pictures are shared across images: a row of five
// hearts parses one file and rasterises one picture.
#include "engine/ui/vector_image.h"

#include <map>
#include <utility>

#include "engine/base/log.h"
#include "engine/render/svg_raster.h"
#include "engine/scene/resources.h"

namespace eng {
namespace {

// Turns SVG files into textures and sprites, shared through one process-wide cache. A request goes
// from Paint or SharedSprite to Picture, which looks for a live texture of that path and size and
// otherwise has Document supply the parsed file to rasterise. Parsed documents are owned here
// until ClearCache, while pictures and sprites are held weakly and die with their last user.
struct Cache {
  // Null documents remember files that failed, so they are logged once.
  std::map<std::string, std::shared_ptr<SvgDocument>> documents;
  std::map<std::tuple<std::string, int, int>, std::weak_ptr<Texture>> pictures;
  std::map<std::tuple<std::string, int, int>, std::weak_ptr<Sprite>> sprites;
  int rasters = 0;
  int parses = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

SvgDocument* Document(const std::string& path) {
  Cache& cache = TheCache();
  // Refuses any path containing two dots in a row, even within a file name, without logging or
  // counting a parse.
  if (path.find("..") != std::string::npos) return nullptr;  // art stays inside the resources folder
  auto it = cache.documents.find(path);
  if (it == cache.documents.end()) {
    std::string error;
    ++cache.parses;
    std::shared_ptr<SvgDocument> doc = SvgDocument::Load(Resources::RootFolder() + "/" + path, &error);
    if (!doc) Log::Error("[VectorImage] Cannot read " + path + ": " + error);
    it = cache.documents.emplace(path, std::move(doc)).first;
  }
  return it->second.get();
}

SharedTexture Picture(const std::string& path, int width, int height) {
  Cache& cache = TheCache();
  const auto key = std::make_tuple(path, width, height);
  if (auto it = cache.pictures.find(key); it != cache.pictures.end()) {
    if (SharedTexture alive = it->second.lock()) return alive;
  }
  SvgDocument* doc = Document(path);
  if (!doc) return nullptr;
  ++cache.rasters;
  SharedTexture picture = doc->Rasterize(width, height);
  // Entries whose texture has died are swept on each raster, so art drawn at many sizes in turn
  // does not leave the map growing.
  std::erase_if(cache.pictures, [](const auto& entry) { return entry.second.expired(); });
  // A failed raster is not remembered, so the next request tries again.
  if (picture) cache.pictures[key] = picture;
  return picture;
}

}  // namespace

void VectorArt::Paint(const std::string& path, DrawList& target, const Quad& quad,
                      const DrawOptions& options) const {
  if (path.empty()) return;
  int width = 0, height = 0;
  Painted::DrawnSize(quad, width, height);
  // Repainting at an unchanged path and size skips the cache. Going from 64x64 to 65x64 fetches
  // another picture and drops this art's hold on the old one.
  if (!mTexture || mPath != path || mTexture->width() != width || mTexture->height() != height) {
    mPath = path;
    mTexture = Picture(path, width, height);
  }
  if (mTexture) target.DrawTexture(*mTexture, quad, options);
}

SpriteHandle VectorArt::SharedSprite(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return nullptr;
  Cache& cache = TheCache();
  const auto key = std::make_tuple(path, width, height);
  if (auto it = cache.sprites.find(key); it != cache.sprites.end()) {
    if (SpriteHandle alive = it->second.lock()) return alive;
  }
  // The sprite owns its picture, so it also keeps alive the texture that Paint shares at the same
  // size.
  SharedTexture picture = Picture(path, width, height);
  if (!picture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->texture = std::move(picture);
  sprite->rect = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  std::erase_if(cache.sprites, [](const auto& entry) { return entry.second.expired(); });
  cache.sprites[key] = sprite;
  return sprite;
}

int VectorArt::rasterCount() { return TheCache().rasters; }
int VectorArt::parseCount() { return TheCache().parses; }
// Textures and sprites already handed out stay valid through their holders, but new requests parse
// and rasterise afresh. Files that failed are tried and logged again; the two counters keep their
// values.
void VectorArt::ClearCache() {
  TheCache().documents.clear();
  TheCache().pictures.clear();
  TheCache().sprites.clear();
}

}  // namespace eng
