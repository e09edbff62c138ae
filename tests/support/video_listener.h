// Counts what a video player raised: preparations finished, clip ends and
// the error messages, in the order they came.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/video_player.h"
#include "engine/scene/component.h"

namespace test {

struct VideoListener : eng::Component {
  int prepared = 0;
  int ended = 0;
  std::vector<std::string> errors;
  void Attach(eng::VideoPlayer& player) {
    player.prepareCompleted.Add(this, &VideoListener::OnPrepared);
    player.loopPointReached.Add(this, &VideoListener::OnEnded);
    player.errorReceived.Add(this, &VideoListener::OnError);
  }
  void OnPrepared() { ++prepared; }
  void OnEnded() { ++ended; }
  void OnError(const std::string& message) { errors.push_back(message); }
};

}  // namespace test
