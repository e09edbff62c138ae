// What a screen switch hands the new screen: an optional configuration
// object, passed along unchanged from the request to the screen's InitState.
#pragma once

#include <memory>

// Base of every screen configuration; screens read theirs with
// std::dynamic_pointer_cast.
struct StateConfig {
  virtual ~StateConfig() = default;
};

// A plain value carried as a configuration (a lobby type, a return screen).
template <class T>
struct BoxedConfig : StateConfig {
  explicit BoxedConfig(T v) : value(v) {}
  T value;
};

using StateConfigPtr = std::shared_ptr<const StateConfig>;
