// A component for tests that writes each lifecycle hook it gets into a trace.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace testing_support {

using Trace = std::vector<std::string>;

// Several recorders can share one trace; the tag tells them apart, and the order of entries is the
// order of the hooks across all of them.
class Recorder : public eng::Component {
 public:
  Recorder(Trace* trace, std::string tag) : mTrace(trace), mTag(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void Update() override {
    ++updates;
    Note("update");
  }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "focus" : "unfocus"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

 private:
  // With tag "a", Awake adds "a:awake". The trace is borrowed and must outlive the component,
  // because OnDestroy still writes to it.
  void Note(const char* what) { mTrace->push_back(mTag + ":" + what); }
  Trace* mTrace;
  std::string mTag;
};

}  // namespace testing_support
