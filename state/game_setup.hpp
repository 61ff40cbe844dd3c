#pragma once
// The start-up loader: once per application start, before any screen uses
// the record, it loads the persistent store into TheVariables, or on the
// very first run fills the store with the first-run values. A store of the
// old layout (version 1.0) is wiped first.

#include "platform/behaviour.hpp"

namespace vx {

class GameSetup : public Behaviour {
 public:
  void start() override;

  // The steps of start(), callable on their own.
  void LoadStore();
  void WriteFirstRun();

 private:
  void LoadSnapshot();
};

}  // namespace vx
