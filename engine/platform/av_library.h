// The video libraries (libavformat, libavcodec, libswscale, libavutil), loaded
// with dlopen the first time a real clip is opened, so that a player who never
// sees an ad never pays for them and start-up does not touch them.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace eng {

// The functions the video decoder calls, each with the type of the library's
// own declaration.
#define TOVALIN_AV_FUNCTIONS(X)                                                                        \
  X(avutil, av_log_set_callback)                                                                     \
  X(avutil, av_log_format_line2)                                                                     \
  X(avutil, av_malloc)                                                                               \
  X(avutil, av_free)                                                                                 \
  X(avutil, av_strdup)                                                                               \
  X(avutil, av_frame_alloc)                                                                          \
  X(avutil, av_frame_free)                                                                           \
  X(avutil, av_dict_get)                                                                             \
  X(avutil, av_strerror)                                                                             \
  X(avcodec, av_packet_alloc)                                                                        \
  X(avcodec, av_packet_free)                                                                         \
  X(avcodec, av_packet_unref)                                                                        \
  X(avcodec, avcodec_find_decoder)                                                                   \
  X(avcodec, avcodec_alloc_context3)                                                                 \
  X(avcodec, avcodec_free_context)                                                                   \
  X(avcodec, avcodec_parameters_to_context)                                                          \
  X(avcodec, avcodec_open2)                                                                          \
  X(avcodec, avcodec_send_packet)                                                                    \
  X(avcodec, avcodec_receive_frame)                                                                  \
  X(avcodec, avcodec_flush_buffers)                                                                  \
  X(avformat, avformat_alloc_context)                                                                \
  X(avformat, avformat_open_input)                                                                   \
  X(avformat, avformat_find_stream_info)                                                             \
  X(avformat, avformat_close_input)                                                                  \
  X(avformat, av_find_best_stream)                                                                   \
  X(avformat, av_read_frame)                                                                         \
  X(avformat, av_seek_frame)                                                                         \
  X(avformat, avio_alloc_context)                                                                    \
  X(avformat, avio_context_free)                                                                     \
  X(swscale, sws_getCachedContext)                                                                   \
  X(swscale, sws_scale)                                                                              \
  X(swscale, sws_freeContext)

struct AvApi {
#define TOVALIN_AV_POINTER(lib, name) decltype(&::name) name = nullptr;
  TOVALIN_AV_FUNCTIONS(TOVALIN_AV_POINTER)
#undef TOVALIN_AV_POINTER
};

// Loads the libraries once, process-wide, and routes their log lines to the
// game's log (eng::Log) as "[VideoDecoder] libav: ..." warnings; lines below
// warning level are dropped, and lines from any thread but the one that
// loaded them are dropped too (the log is main-thread only, and the decoder
// runs its codecs single-threaded). Main thread only.
class AvLibrary {
 public:
  // The functions, loading the libraries on the first call. Null, with
  // `error` set (when given), when a library or one of its functions is
  // missing; a failed load is not retried.
  static const AvApi* Get(std::string* error = nullptr);
  // Whether a Get() has loaded them, for tests of the lazy start.
  static bool loaded();

  AvLibrary() = delete;
};

// The text of a libav error code.
std::string AvErrorText(const AvApi& av, int code);

}  // namespace eng
