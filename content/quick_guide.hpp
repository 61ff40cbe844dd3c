#pragma once
// The quick guide overlay of the battle screen: two halves that explain the
// thumbsticks, a header, a play button and the guide toggle.

namespace vx {

class Object;

// Builds the overlay under `parent` and returns its root (the battle
// controller's `quickguide`).
Object& build_quick_guide(Object& parent);

// The guide toggle, shared by the pregame screen and the overlay.
Object& build_guide_toggle(Object& parent, float anchor_x, float anchor_y);

}  // namespace vx
