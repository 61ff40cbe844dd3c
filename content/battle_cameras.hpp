#pragma once
// The battle screen's cameras and maps, with their designers' values.
//
// What the renderer finds: every enabled Camera on an object active in the
// hierarchy is drawn in order of depth into its viewport (normalised, y
// down), and the interface goes on top of all of them.
//   depth 0  "FarCamera", perspective, whole screen: the far view; or the
//            trooper's own "CloseCamera" (tagged "cameraplayer"): the close
//            view. Only the live one is enabled, with its audio listener and
//            scenery fader.
//   depth 1  "MapCamera", orthographic, looking straight down from above
//            the trooper into the small map's viewport; its frame is
//            "MapCameraShell", four bars that leave the view clear.
//   depth 2  "LargeMapCamera", orthographic over the whole battle ground,
//            a child of the "LargeMap" panel and so shown only while it is
//            open. The panel dims the screen around the map's viewport and
//            catches every tap, so nothing under it can be pressed.

namespace vx {

class GameController;
class Object;

// The far view camera and the small map's camera, each following the
// trooper; fills the controller's `camera` and `mapcamera`.
void build_cameras(Object& root, GameController& controller);

// The small map's frame, its show/hide button, the large map's open button
// and the camera-swap button; fills `mapcamerashell`.
void build_map_controls(Object& canvas, GameController& controller);

// The large map panel, closed; fills `largemap`. Build it after the rest
// of the interface so that it covers it.
void build_large_map(Object& canvas, GameController& controller);

}  // namespace vx
