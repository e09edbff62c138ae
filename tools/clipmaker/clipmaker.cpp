// Makes the game's packaged video clips (the pre-game, battle and default
// ads) from drawings of our own: the node grid lighting up under a moving
// finger, the clip's title and a countdown, encoded as VP8 in WebM so the
// game's player decodes real footage. Usage: tovalin-clipmaker <out-folder>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_cache.h"
#include "engine/render/render_target.h"
#include "engine/ui/rendered_text.h"

namespace {

// Sets the encoder's time base and frame rate and turns a frame number into seconds in Paint, so
// frame 50 is drawn as t = 2.
constexpr int kFps = 25;
// Bits per second, so a 15-second clip aims at about 22.5 megabits, under 3 MB.
constexpr int kBitRate = 1'500'000;
constexpr int kColumns = 7;
constexpr int kRows = 10;

// One clip's recipe. Orientation has no field of its own: Paint treats height greater than width
// as portrait and picks the whole layout from that.
struct ClipSpec {
  const char* file;
  const char* title;
  double seconds;
  int width;
  int height;
  eng::Rgba8 background;
  eng::Rgba8 tile;
  eng::Rgba8 glow;
  eng::Rgba8 finger;
  bool twoFingers;  // the battle clip: a friend's finger too
};

// Initialised by position, so the values must stay in the order of the ClipSpec fields. Painter
// keeps a reference to its entry, which is fine because this table lives as long as the program.
const ClipSpec kClips[] = {
    {"Default.webm",
     "Tovalin: play live every night",
     15,
     540,
     960,
     {0x1B, 0x1F, 0x3B, 255},
     {0x2A, 0x33, 0x6B, 255},
     {0x00, 0xB8, 0xD4, 255},
     {0xFF, 0xC4, 0x00, 255},
     false},
    {"BattleMode.webm",
     "Battle Mode: challenge a friend",
     20,
     960,
     540,
     {0x21, 0x21, 0x21, 255},
     {0x4A, 0x1C, 0x1C, 255},
     {0xFF, 0x6D, 0x00, 255},
     {0xFF, 0xD6, 0x00, 255},
     true},
    {"Pre-Competition-Ad.webm",
     "Tonight's show is brought to you by our sponsor",
     15,
     540,
     960,
     {0x00, 0x4D, 0x40, 255},
     {0x0B, 0x6B, 0x5A, 255},
     {0x00, 0xC8, 0x53, 255},
     {0xAA, 0x00, 0xFF, 255},
     false},
    {"Pre-Competiton-Normal.webm",
     "Get ready: hold your finger on the grid",
     15,
     540,
     960,
     {0x0D, 0x2B, 0x5E, 255},
     {0x1A, 0x45, 0x8F, 255},
     {0x82, 0xB1, 0xFF, 255},
     {0xFF, 0xFF, 0xFF, 255},
     false},
};

// Blends a towards b, channel by channel: 0x2A (42) to 0x00 at t = 0.5 gives 21. Clamping t keeps
// the result within a byte, and the result is opaque whatever the alpha of the inputs.
eng::Rgba8 Mix(eng::Rgba8 a, eng::Rgba8 b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The subtraction is done in int, so a channel that gets darker yields a negative step instead
  // of wrapping round.
  auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return eng::Rgba8{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// A disc drawn as one-pixel rows.
void FillCircle(eng::RenderTarget& target, float cx, float cy, float radius, eng::Rgba8 color, float alpha = 1) {
  eng::DrawOptions options;
  options.alpha = alpha;
  for (float y = -radius; y <= radius; y += 1) {
    // Half the chord at height y, by Pythagoras: with radius 5 and y = -3 it is 4, so the row is 8
    // wide.
    const float half = std::sqrt(std::max(0.0f, radius * radius - y * y));
    target.FillRect(eng::RectF{cx - half, cy + y, half * 2, 1}, color, options);
  }
}

// Where a finger is at time t: a slow figure of eight over the grid.
void FingerAt(double t, double phase, float left, float top, float w, float h, float& x, float& y) {
  // The sine swings 0.38 either side of the middle, which keeps x between 12% and 88% of the
  // grid's width; y stays between 14% and 86% of its height.
  x = left + w * static_cast<float>(0.5 + 0.38 * std::sin(t * 0.9 + phase));
  // Twice the frequency of x is what makes the path an eight. The phase is doubled as well, so
  // another phase means another moment on the same path: 2.4 puts the second finger about 2.7
  // seconds ahead of the first.
  y = top + h * static_cast<float>(0.5 + 0.36 * std::sin(t * 1.8 + phase * 2));
}

// Owns one render target the size of the clip and repaints it for each frame. The spec and the
// font cache are held by reference and must outlive the painter.
class Painter {
 public:
  Painter(const ClipSpec& spec, eng::FontCache& fonts) : mSpec(spec), mFonts(fonts) {
    mTarget = eng::RenderTarget::Create(spec.width, spec.height);
  }
  // The same target is handed out each time, so the picture must be consumed before the next Paint
  // draws over it.
  eng::Texture& texture() { return *mTarget->texture(); }

  // Everything moving is computed from the frame number alone, with no state carried from the
  // frame before. Drawing goes back to front: background, grid, fingers, then text and bar.
  void Paint(int frame) {
    const double t = static_cast<double>(frame) / kFps;
    eng::RenderTarget& g = *mTarget;
    const auto w = static_cast<float>(mSpec.width);
    const auto h = static_cast<float>(mSpec.height);
    // Text and bar sizes follow the shorter side, so 540 x 960 and 960 x 540 clips get the same
    // 40-pixel title.
    const float unit = std::min(w, h);

    // Background: a vertical fade from the clip's colour to near black.
    constexpr int kBands = 48;
    for (int i = 0; i < kBands; ++i) {
      // Each band is one pixel taller than its share, so fractional heights such as 540 / 48 =
      // 11.25 leave no seam; the next band covers the overlap. The last band's mix is 0.6 * 47 /
      // 48, about 0.59, so the fade stops well short of the dark colour.
      g.FillRect(eng::RectF{0, h * i / kBands, w, h / kBands + 1},
                 Mix(mSpec.background, eng::Rgba8{8, 8, 16, 255}, 0.6 * i / kBands));
    }

    // The grid: portrait fills the middle, landscape sits it on the left.
    const float gridH = mSpec.height > mSpec.width ? h * 0.58f : h * 0.78f;
    // Cells are square and sized from the height alone. A 960-high portrait clip has a grid 556.8
    // high, cells of 55.68 and a grid width of 389.76, which leaves 75 pixels on either side of a
    // 540-wide picture.
    const float cell = gridH / kRows;
    const float gridW = cell * kColumns;
    const float left = mSpec.height > mSpec.width ? (w - gridW) / 2 : w * 0.08f;
    const float top = mSpec.height > mSpec.width ? h * 0.24f : h * 0.14f;
    float fx = 0, fy = 0, ox = 0, oy = 0;
    FingerAt(t, 0, left, top, gridW, gridH, fx, fy);
    if (mSpec.twoFingers) FingerAt(t, 2.4, left, top, gridW, gridH, ox, oy);
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        const float x = left + c * cell;
        const float y = top + r * cell;
        const float cx = x + cell / 2, cy = y + cell / 2;
        // Brightness falls off exponentially with distance from the finger: 1 at its centre, about
        // 0.37 at 1.2 cells away.
        double near = std::exp(-std::hypot(cx - fx, cy - fy) / (cell * 1.2));
        // The stronger of the two fingers wins instead of their sum, so a tile between them is not
        // lit beyond the full glow.
        if (mSpec.twoFingers) near = std::max(near, std::exp(-std::hypot(cx - ox, cy - oy) / (cell * 1.2)));
        // Tiles with equal c + r share a phase, so the ripple runs diagonally from the top left,
        // repeating about every 2.1 seconds.
        const double wave = 0.5 + 0.5 * std::sin(t * 3 - (c + r) * 0.6);
        // The ripple contributes at most 18% of the glow, so it shows only where no finger lights
        // the tile more strongly.
        const eng::Rgba8 color = Mix(mSpec.tile, mSpec.glow, std::max(near, 0.18 * wave));
        const float inset = cell * 0.08f;
        g.FillRect(eng::RectF{x + inset, y + inset, cell - 2 * inset, cell - 2 * inset}, color);
      }
    }
    // Fingers: a soft halo and a solid dot.
    FillCircle(g, fx, fy, cell * 0.75f, mSpec.finger, 0.25f);
    FillCircle(g, fx, fy, cell * 0.38f, mSpec.finger);
    if (mSpec.twoFingers) {
      FillCircle(g, ox, oy, cell * 0.75f, mSpec.glow, 0.25f);
      FillCircle(g, ox, oy, cell * 0.38f, mSpec.glow);
    }

    // Title, and the seconds left under a progress bar.
    const bool portrait = mSpec.height > mSpec.width;
    // In landscape the text column takes what the grid leaves: for 960 x 540 the grid ends at
    // 371.64, so the text starts at 419.64 and is 492.36 wide. The bar and the countdown reuse
    // both values.
    const float textLeft = portrait ? w * 0.06f : left + gridW + w * 0.05f;
    const float textW = portrait ? w * 0.88f : w - textLeft - w * 0.05f;
    eng::TextStyle style;
    style.fontSize = static_cast<int>(unit * 0.075f);
    style.hAlign = eng::HAlign::Center;
    style.vAlign = eng::VAlign::Middle;
    style.boxWidth = textW;
    style.boxHeight = portrait ? h * 0.18f : h * 0.4f;
    style.richText = false;
    mTitle.Update(mFonts, mSpec.title, style);
    mTitle.Draw(g, textLeft, portrait ? h * 0.04f : h * 0.12f);

    const float barY = portrait ? h * 0.86f : h * 0.62f;
    const float barH = unit * 0.02f;
    g.FillRect(eng::RectF{textLeft, barY, textW, barH}, eng::Rgba8{255, 255, 255, 60});
    // Empty on frame 0 and just short of full at the end, since the last frame of a 15-second clip
    // is at t = 14.96.
    g.FillRect(eng::RectF{textLeft, barY, textW * static_cast<float>(t / mSpec.seconds), barH}, mSpec.glow);
    // Rounding up shows 15 on the first frame and 1 on the last. The tiny subtraction stops
    // floating-point noise at a whole second from pushing the number up, so a remainder of
    // 14.0000000000001 still reads 14.
    const int left_s = static_cast<int>(std::ceil(mSpec.seconds - t - 1e-9));
    eng::TextStyle count = style;
    count.fontSize = static_cast<int>(unit * 0.11f);
    count.boxHeight = unit * 0.16f;
    mCount.Update(mFonts, std::to_string(std::max(0, left_s)), count);
    mCount.Draw(g, textLeft, barY + barH * 2);
  }

 private:
  const ClipSpec& mSpec;
  eng::FontCache& mFonts;
  std::unique_ptr<eng::RenderTarget> mTarget;
  eng::RenderedText mTitle;
  eng::RenderedText mCount;
};

// The libav calls here report failure as a negative number; zero and positive results pass. The
// message is printed at once, so callers only have to hand the false on.
bool Check(int result, const char* what) {
  if (result >= 0) return true;
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(result, text, sizeof(text));
  std::fprintf(stderr, "clipmaker: %s: %s\n", what, text);
  return false;
}

// Sends one frame (or null to flush) and writes whatever packets come out.
bool Encode(AVCodecContext* codec, AVFormatContext* out, AVStream* stream, AVFrame* frame, AVPacket* packet) {
  if (!Check(avcodec_send_frame(codec, frame), "encode")) return false;
  for (;;) {
    const int r = avcodec_receive_packet(codec, packet);
    // Neither code is a failure: EAGAIN means the encoder wants another frame first, and EOF means
    // that a flush has delivered its last packet.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (!Check(r, "encode")) return false;
    // Packets are timed in the codec's base of 1/25 second, while the muxer expects the stream's
    // base. If that is milliseconds, frame 10 goes from 10 to 400.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // This call takes over the packet's data and leaves the packet blank, so the loop can reuse it
    // without an unref.
    if (!Check(av_interleaved_write_frame(out, packet), "write")) return false;
  }
}

// After setup, failures are gathered in `ok`: each later step runs only while it is true, and
// control still reaches the shared cleanup at the end. The two early returns come before there is
// anything to free.
bool MakeClip(const ClipSpec& spec, const std::filesystem::path& folder, eng::FontCache& fonts) {
  const std::string path = (folder / spec.file).string();
  const AVCodec* vp8 = avcodec_find_encoder_by_name("libvpx");
  if (!vp8) {
    std::fprintf(stderr, "clipmaker: this libavcodec has no VP8 encoder (libvpx)\n");
    return false;
  }
  AVFormatContext* out = nullptr;
  if (!Check(avformat_alloc_output_context2(&out, nullptr, "webm", path.c_str()), "container")) return false;
  av_dict_set(&out->metadata, "title", spec.title, 0);
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVCodecContext* codec = avcodec_alloc_context3(vp8);
  codec->width = spec.width;
  codec->height = spec.height;
  // One tick is one frame, which lets the loop below use the frame index directly as the
  // timestamp.
  codec->time_base = AVRational{1, kFps};
  codec->framerate = AVRational{kFps, 1};
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->bit_rate = kBitRate;
  codec->gop_size = kFps;  // a key frame a second keeps seeks short
  codec->thread_count = 1;
  // Must be set before the encoder is opened, because it decides whether codec headers go into the
  // container's header or into the stream.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // No hidden alt-ref frames: one packet per shown frame.
  av_opt_set(codec->priv_data, "auto-alt-ref", "0", 0);
  // With no look-ahead the encoder need not hold frames back. Like the other private options, it
  // has to be set before avcodec_open2.
  av_opt_set(codec->priv_data, "lag-in-frames", "0", 0);
  av_opt_set(codec->priv_data, "deadline", "good", 0);
  av_opt_set(codec->priv_data, "cpu-used", "5", 0);
  // The order matters: the stream's parameters are copied from the codec only once opening has
  // settled them, and the file is created only when both have worked.
  bool ok = Check(avcodec_open2(codec, vp8, nullptr), "open encoder") &&
            Check(avcodec_parameters_from_context(stream->codecpar, codec), "stream") &&
            Check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
  // Only a request: writing the header may replace it with a base the container prefers, which is
  // why Encode reads the stream's value for each packet.
  stream->time_base = codec->time_base;
  stream->avg_frame_rate = codec->framerate;
  ok = ok && Check(avformat_write_header(out, nullptr), "header");

  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // av_frame_get_buffer works out its planes from the format and size, so all three fields must be
  // filled first.
  frame->format = codec->pix_fmt;
  frame->width = spec.width;
  frame->height = spec.height;
  ok = ok && Check(av_frame_get_buffer(frame, 0), "frame");
  SwsContext* sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB32, spec.width, spec.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  Painter painter(spec, fonts);
  // A 15-second clip gives 375 frames, a 20-second one 500. Rounding guards against a product that
  // lands just below a whole number.
  const int frames = static_cast<int>(std::lround(spec.seconds * kFps));
  for (int i = 0; ok && i < frames; ++i) {
    painter.Paint(i);
    // The encoder may still hold a reference to the last frame's buffer; in that case this swaps
    // in a fresh one, so drawing the next picture does not alter the one being encoded.
    ok = Check(av_frame_make_writable(frame), "frame");
    const eng::Texture& picture = painter.texture();
    const auto* src = reinterpret_cast<const uint8_t*>(picture.Words());
    // The texture counts its pitch in 32-bit words, swscale in bytes.
    const int srcStride = picture.pitchWords() * 4;
    sws_scale(sws, &src, &srcStride, 0, spec.height, frame->data, frame->linesize);
    frame->pts = i;
    ok = ok && Encode(codec, out, stream, frame, packet);
  }
  // The null frame drains what the encoder still holds; it must come before the trailer, which
  // finishes the file.
  ok = ok && Encode(codec, out, stream, nullptr, packet);
  if (ok) ok = Check(av_write_trailer(out), "trailer");
  sws_freeContext(sws);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  // The context does not close its file when freed, so that is done first. `pb` is null when setup
  // failed before the file was opened.
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  // A failed clip leaves no half-written file behind for the game to pick up.
  if (!ok) std::filesystem::remove(path);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovalin-clipmaker <out-folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string error;
  auto fonts = eng::FontCache::Create(&error);
  if (!fonts) {
    std::fprintf(stderr, "clipmaker: no fonts: %s\n", error.c_str());
    return 1;
  }
  av_log_set_level(AV_LOG_WARNING);
  for (const ClipSpec& spec : kClips) {
    // The first failure ends the run with status 1; clips already finished stay in the folder.
    if (!MakeClip(spec, folder, *fonts)) return 1;
  }
  return 0;
}
