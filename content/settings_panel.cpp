/*
 * Builds the settings panel as a prefab and offers two ways to open it, a button on a menu canvas
 * and a control for a popup. The rows come from a table whose positions double as indices into the
 * panel's rows, sliders and values, so its order has to agree with the numbering in SettingsPanel.
 * Each way in sets up a SettingsOpener with the panel prefab and the canvas, and the button is
 * bound to that opener.
 */
#include "content/settings_panel.hpp"

#include <string>

#include "content/ui_kit.hpp"
#include "frontend/settings_opener.hpp"
#include "frontend/settings_panel.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/settings_store.hpp"

namespace vx {
namespace {

constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kBox{0.05f, 0.07f, 0.12f, 0.96f};
constexpr Color kStepButton{0.15f, 0.2f, 0.3f, 0.95f};
constexpr Vec2 kRowSize{640, 50};

struct RowLook {
  const char* name;   // prefix of the row's object names
  const char* label;  // what the player reads
  const char* down;   // operations of the two step buttons
  const char* up;
  float min_value = 0;  // a slider when max_value > min_value
  float max_value = 0;
};

// Music is row 0 and Vibration row 6; no entry may land on SettingsPanel::back, which belongs to
// the Back row. On/off settings name one flip operation for both step buttons, since either
// direction means the same change.
constexpr RowLook kRows[] = {
    {"Music", "Music", "MusicDown", "MusicUp", 0, 100},
    {"Effects", "Effects", "EffectsDown", "EffectsUp", 0, 100},
    {"Quality", "Picture quality", "QualityDown", "QualityUp"},
    {"Fullscreen", "Fullscreen", "FullscreenFlip", "FullscreenFlip"},
    {"DeadZone", "Stick dead zone", "DeadZoneDown", "DeadZoneUp", settings::kMinDeadZone,
     settings::kMaxDeadZone},
    {"Sensitivity", "Shooting sensitivity", "SensitivityDown", "SensitivityUp",
     settings::kMinSensitivity, settings::kMaxSensitivity},
    {"Vibration", "Vibration on hits", "VibrationFlip", "VibrationFlip"},
};

void build_row(Object& box, SettingsPanel& panel, int index, const RowLook& look) {
  const std::string name = look.name;
  // Rows are all created at the same spot, the top centre of the box with no offset, so they lie
  // on one another until they are moved through `panel.rows`.
  Object& row = ui::panel(box, name + "Row", {0.5f, 0}, kRowSize, {}, panel.row_color);
  auto k = static_cast<std::size_t>(index);
  panel.rows[k] = ObjectRef(row);
  Text& label = ui::text(row, name + "Label", look.label, {0.17f, 0.5f}, {200, 40}, {}, 22);
  label.align = Text::Align::left;
  Button& down = ui::button(row, name + "DownBtn", "<", {0.37f, 0.5f}, {44, 40});
  down.normal_color = kStepButton;
  down.bind(panel.object(), "SettingsPanel", look.down);
  Button& up = ui::button(row, name + "UpBtn", ">", {0.9f, 0.5f}, {44, 40});
  up.normal_color = kStepButton;
  up.bind(panel.object(), "SettingsPanel", look.up);
  // Music, with 0 to 100, gets a slider; Quality leaves both limits at 0 and gets none, and its
  // entry in `panel.sliders` stays as it was.
  const bool ranged = look.max_value > look.min_value;
  if (ranged) {
    Object& track = row.world().create(name + "Slider", &row);
    auto& slider = track.add<Slider>();
    slider.place({0.56f, 0.5f}, {170, 14});
    slider.min_value = look.min_value;
    slider.max_value = look.max_value;
    slider.fill_color = {0.75f, 0.45f, 0.1f, 1};
    panel.sliders[k] = Ref<Slider>(slider);
  }
  // Beside a slider the value is squeezed into 80 units near the right button; without one it
  // takes 200 units, about midway between the two step buttons.
  panel.values[k] = Ref<Text>(ui::text(row, name + "Value", "", {ranged ? 0.76f : 0.64f, 0.5f},
                                       {ranged ? 80.0f : 200.0f, 40}, {}, 24));
}

void build_panel(Object& root) {
  // This full-size button has no binding: it is there to take presses that miss the box. Giving
  // its three states one colour keeps the shade from reacting to the pointer.
  auto& shade = root.add<Button>();
  shade.stretch();
  shade.normal_color = kShade;
  shade.highlighted_color = kShade;
  shade.pressed_color = kShade;
  // Has to exist before the rows, which read its row colour and store their references in it.
  auto& panel = root.add<SettingsPanel>();

  Object& box = ui::panel(root, "SettingsBox", {0.5f, 0.5f}, {700, 600}, {}, kBox);
  ui::text(box, "SettingsTitle", "Settings", {0.5f, 0}, {400, 60}, {0, 50}, 40);
  int index = 0;
  for (const RowLook& look : kRows) build_row(box, panel, index++, look);

  Object& back_row = ui::panel(box, "BackRow", {0.5f, 0}, kRowSize, {}, panel.row_color);
  panel.rows[SettingsPanel::back] = ObjectRef(back_row);
  Button& back = ui::button(back_row, "SettingsBackBtn", "Back", {0.5f, 0.5f}, {220, 44});
  back.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  back.bind(root, "SettingsPanel", "Back");
}

// Binds to the parent of its own root, so the prefab must be instantiated directly under the
// object that carries the SettingsOpener; a root without a parent would break the dereference.
void build_popup_control(Object& root) {
  Button& b = ui::button(root, "PopupSettingsBtn", "Settings", {0.5f, 0.47f}, {200, 44});
  b.bind(*root.parent(), "SettingsOpener", "OpenSettings");
}

}  // namespace

Prefab settings_panel() {
  Prefab p;
  p.name = "SettingsPanel";
  p.build = build_panel;
  return p;
}

void build_menu_settings_control(Object& canvas) {
  Button& open = ui::button(canvas, "SettingsBtn", "Settings", {0.9f, 0.07f}, {180, 48});
  open.object().add<AudioSource>().clip = "click";
  // The opener sits on the button itself, so the button is bound to its own object.
  auto& opener = open.object().add<SettingsOpener>();
  opener.panel = settings_panel();
  opener.canvas = ObjectRef(canvas);
  open.bind(open.object(), "SettingsOpener", "OpenSettings");
}

// Unlike the menu version this makes no button at once. The popup carries the opener and the click
// sound, and the opener receives the button as a prefab along with a battle status.
void add_popup_settings_control(Object& canvas, Object& popup) {
  popup.add<AudioSource>().clip = "click";
  auto& opener = popup.add<SettingsOpener>();
  opener.panel = settings_panel();
  opener.canvas = ObjectRef(canvas);
  opener.cover = ObjectRef(popup);
  Prefab control;
  control.name = "PopupSettings";
  control.build = build_popup_control;
  opener.control = control;
  opener.control_status = battle_status::kPaused;
}

}  // namespace vx
