/*
 * Builds the pregame screen: a ring of eight roster figures, a canvas with texts and buttons,
 * three squad slots and a back row of six troopers. The SelectorManager on the carousel answers
 * the arrows, the slots, Select, Battle and Back, through bindings that give the behaviour and the
 * operation as strings. The carousel is therefore built before the canvas, and references to the
 * widgets are stored in the selector as they are made. Shooting side, guide toggle and music have
 * behaviours of their own.
 */
#include "content/pregame_screen.hpp"

#include <array>

#include "content/art/figures.hpp"
#include "content/menu_figures.hpp"
#include "content/quick_guide.hpp"
#include "content/ui_kit.hpp"
#include "frontend/hand_grp.hpp"
#include "frontend/pre_game_controller.hpp"
#include "frontend/promo_shot.hpp"
#include "frontend/selector_manager.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/item_selector.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Lays a button over the whole of `parent` so that a plain picture can be pressed. Zero alpha
// keeps it unseen, and the press goes to the SelectorManager on `target`, not to the picture.
Object& transparent_tap(Object& parent, const std::string& name, Object& target,
                        const char* operation) {
  Object& o = parent.world().create(name, &parent);
  auto& b = o.add<Button>();
  b.stretch();
  b.normal_color = {1, 1, 1, 0};
  b.bind(target, "SelectorManager", operation);
  return o;
}

void build(Object& root) {
  World& w = root.world();
  root.tag = "Pregame";

  Object& cam = w.create("PregameCamera", &root);
  cam.set_local_position({0, 1.8f, -9.5f});
  cam.set_local_rotation(Quat::euler(4, 0, 0));
  cam.add<Camera>().background = {0.1f, 0.12f, 0.18f, 1};
  cam.add<AudioListener>();

  Object& floor = w.create("PregameFloor", &root);
  auto& floor_mesh = floor.add<MeshRenderer>();
  floor_mesh.mesh = MeshRenderer::Mesh::cylinder;
  floor_mesh.size = {12, 0.1f, 12};
  floor_mesh.material->color = {0.22f, 0.24f, 0.3f, 1};

  Object& carousel = w.create("Carousel", &root);
  auto& layout = carousel.add<ItemSelectorLayout>();
  layout.kind = ItemSelectorLayout::Kind::ring;
  layout.radius = 4;
  // The loop index picks both the figure and the texts, so reordering the roster entries gives a
  // figure another trooper's name.
  for (int i = 0; i < 8; ++i) {
    Object& item = w.create(std::string("RosterItem") + std::to_string(i + 1), &carousel);
    art::TrooperFigure figure = art::build_trooper_figure(item, i);
    auto& d = item.add<ItemDescriptor>();
    const RosterEntry& e = roster_entry(i);
    d.text1 = e.name;
    d.text2 = e.role;
    d.text3 = e.trait;
    // The descriptor keeps the renderer of the figure's body, not the whole figure.
    d.model = Ref<MeshRenderer>(figure.body->get<MeshRenderer>());
    layout.items.emplace_back(item);
  }
  // Runs after the loop because it can only place items that are already in the list.
  layout.arrange();
  auto& selector = carousel.add<SelectorManager>();

  Object& canvas = w.create("PregameCanvas", &root);
  canvas.add<Widget>().stretch();
  ui::title(canvas, "PregameTitle", "Choose your squad");
  ui::text(canvas, "ItemData", "", {0.82f, 0.32f}, {380, 44}, {}, 34);
  ui::text(canvas, "ItemData1", "", {0.82f, 0.39f}, {380, 32}, {}, 22);
  ui::text(canvas, "ItemData2", "", {0.82f, 0.45f}, {380, 32}, {}, 22);
  ui::text(canvas, "ItemData3", " ", {0.82f, 0.52f}, {380, 32}, {}, 22);

  Button& left = ui::button(canvas, "LeftBtn", "<", {0.3f, 0.5f}, {70, 90});
  left.bind(carousel, "SelectorManager", "GoingLeft");
  Button& right = ui::button(canvas, "RightBtn", ">", {0.7f, 0.5f}, {70, 90});
  right.bind(carousel, "SelectorManager", "GoingRight");
  selector.leftbutton = ObjectRef(left.object());
  selector.rightbutton = ObjectRef(right.object());

  const char* portraits[3] = {"Squad1", "Squad2", "Squad1"};
  // These arrays run in step, one entry per squad slot, so that a single loop can fill the
  // selector's separately named fields.
  ObjectRef* icons[3] = {&selector.Squadicon1, &selector.Squadicon2, &selector.Squadicon3};
  ObjectRef* markers[3] = {&selector.Squadiconstatus1, &selector.Squadiconstatus2,
                           &selector.Squadiconstatus3};
  const char* spot_ops[3] = {"Squadspot1", "Squadspot2", "Squadspot3"};
  for (int k = 0; k < 3; ++k) {
    // The slots sit at 0.38, 0.50 and 0.62 of the width, centred on the screen.
    float x = 0.38f + 0.12f * static_cast<float>(k);
    std::string n = std::to_string(k + 1);
    // The marker shares the portrait's centre and is 14 larger each way, which leaves a rim of 7
    // on every side. The first slot starts with the selected sprite and the other two with the
    // active one.
    Image& marker = ui::image(canvas, "Squadiconstatus" + n,
                              k == 0 ? "PlayerSelected" : "PlayerActive", {x, 0.83f}, {124, 124});
    Image& icon = ui::image(canvas, "Squadicon" + n, portraits[k], {x, 0.83f}, {110, 110});
    // The tap area is a child of the portrait, so it takes its size from the portrait and not from
    // the larger marker.
    transparent_tap(icon.object(), "SquadSpotBtn" + n, carousel, spot_ops[k]);
    *icons[k] = ObjectRef(icon.object());
    *markers[k] = ObjectRef(marker.object());
  }
  ui::button(canvas, "SelectBtn", "Select", {0.5f, 0.69f}, {200, 52})
      .bind(carousel, "SelectorManager", "SelectSquad");

  Button& play = ui::button(canvas, "MainBtn", "Battle!", {0.88f, 0.9f}, {200, 64});
  play.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  play.object().add<AudioSource>().clip = "click";
  play.bind(carousel, "SelectorManager", "LoadingGame");

  // Six troopers in the back salute the launch.
  Object& promo = w.create("PromoShot", &root);
  auto& shot = promo.add<PromoShot>();
  ObjectRef* posers[6] = {&shot.Max1, &shot.Max2, &shot.Max3, &shot.Zoe1, &shot.Zoe2, &shot.Zoe3};
  for (int i = 0; i < 6; ++i) {
    Object& model = w.create("Promo" + std::to_string(i + 1), &promo);
    // The six stand 3 units apart from -7.5 to 7.5, at a depth of 7, which is behind the
    // carousel's ring of radius 4.
    model.set_local_position({-7.5f + 3.0f * static_cast<float>(i), 0, 7.0f});
    // The camera looks along positive z, so a half turn points each model's forward axis back at
    // it.
    model.set_local_rotation(Quat::yaw(180));
    model.add<Animator>();
    art::build_trooper_figure(model, i);
    *posers[i] = ObjectRef(model);
  }
  // A second binding for the Battle button, beside LoadingGame on the carousel. It can't be made
  // together with the first, because the promo object doesn't exist yet at that point.
  play.bind(promo, "PromoShot", "PromoShotTrigger");
  ui::button(canvas, "BackBtn", "Back", {0.1f, 0.92f}, {160, 52})
      .bind(carousel, "SelectorManager", "LoadingMain");

  // Shooting side.
  Object& hands = w.create("HandGrp", &canvas);
  // The buttons are built under the canvas, not under this object, so the behaviour needs the two
  // references below to reach them.
  auto& hand = hands.add<HandGrp>();
  ui::text(canvas, "HandLabel", "Shooting side", {0.12f, 0.3f}, {220, 30}, {}, 20);
  Button& left_hand = ui::button(canvas, "LeftHandBtn", "Left", {0.07f, 0.37f}, {110, 48});
  Button& right_hand = ui::button(canvas, "RightHandBtn", "Right", {0.17f, 0.37f}, {110, 48});
  left_hand.bind(hands, "HandGrp", "pressbutton1");
  right_hand.bind(hands, "HandGrp", "pressbutton2");
  hand.button1 = Ref<Button>(left_hand);
  hand.button2 = Ref<Button>(right_hand);

  // Uses the same 0.12 as the label above, which is also the midpoint of the two hand buttons at
  // 0.07 and 0.17.
  build_guide_toggle(canvas, 0.12f, 0.47f);

  Object& music = w.create("PreGameController", &root);
  auto& source = music.add<AudioSource>();
  source.clip = "pregame_music";
  source.group = AudioGroup::music;
  source.loop = true;
  music.add<PreGameController>();

  // The text isn't switched off here, so its visibility at the start depends on what the selector
  // does with `loadingtxt`.
  Text& loading = ui::text(canvas, "LoadingTxt", "Loading...", {0.5f, 0.5f}, {400, 60}, {}, 40);
  selector.loadingtxt = ObjectRef(loading.object());
}

}  // namespace

// The table is static, so the returned reference stays valid after the call and callers may keep
// it. An index out of range wraps round: 8 gives the first entry and -1 the last.
const RosterEntry& roster_entry(int roster_index) {
  static const std::array<RosterEntry, 8> entries = {{
      {"Max Arden", "Squad leader", "Steady aim, quick reload"},
      {"Zoe Kerrane", "Scout", "Fast on her feet"},
      {"Max Dorrow", "Heavy gunner", "Slow, hits hard"},
      {"Zoe Varga", "Pathfinder", "Knows every quadrant"},
      {"Max Tollen", "Demolitions", "Loves a rocket"},
      {"Zoe Imre", "Medic", "Keeps the squad standing"},
      {"Max Quell", "Sharpshooter", "Long patience"},
      {"Zoe Farrow", "Signals", "Hears the Drovaks first"},
  }};
  return entries[static_cast<std::size_t>(roster_index) % entries.size()];
}

// Only packs the recipe; no object is made until the prefab is instantiated and `build` runs on
// the new root.
Prefab pregame_screen() {
  Prefab p;
  p.name = "PregameScreen";
  p.build = build;
  return p;
}

}  // namespace vx
