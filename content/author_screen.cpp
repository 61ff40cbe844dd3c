/*
 * Describes a screen as a Prefab whose build function creates a camera, a canvas of text and
 * buttons, and the controller behind the links. The buttons reach their handlers through component
 * and method names given as strings, so renaming a handler means changing its string here too.
 */
#include "content/author_screen.hpp"

#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "scenes/about_controller.hpp"
#include "scenes/go_to_main.hpp"

namespace vx {
namespace {

void build(Object& root) {
  World& w = root.world();
  root.tag = "Author";
  Object& cam = w.create("AboutCamera", &root);
  cam.add<Camera>().background = {0.06f, 0.08f, 0.12f, 1};
  cam.add<AudioListener>();

  Object& canvas = w.create("AboutCanvas", &root);
  canvas.add<Widget>().stretch();
  Text& title = ui::title(canvas, "AboutTitle", "");
  ui::text(canvas, "AboutCredits", "A squad shooter. Destroy 100 Drovaks, one quadrant at a time.",
           {0.5f, 0.32f}, {1000, 40}, {}, 24);

  // Created after the title, which it refers to, and before the link buttons, which are bound to
  // it.
  Object& about = w.create("AboutController", &root);
  auto& controller = about.add<AboutController>();
  controller.titletext = Ref<Text>(title);
  controller.socialpage1 = "https://social.example.org/vantorix";
  controller.socialpage2 = "https://video.example.org/vantorix";
  controller.website = "https://vantorix.example.org";
  controller.supportmail = "support@vantorix.example.org";
  controller.supportsubject = "Vantorix support";

  struct Link {
    const char* name;
    const char* label;
    const char* op;
    float y;
  };
  // One row per link; the second makes Social2Btn at height 0.55, and pressing it calls
  // OpenSocial2 on the controller.
  const Link links[] = {{"Social1Btn", "Community", "OpenSocial1", 0.45f},
                        {"Social2Btn", "Videos", "OpenSocial2", 0.55f},
                        {"WebsiteBtn", "Web site", "OpenWebsite", 0.65f},
                        {"SupportBtn", "Support e-mail", "OpenSupportMail", 0.75f}};
  for (const Link& l : links)
    ui::button(canvas, l.name, l.label, {0.5f, l.y}, {320, 52})
        .bind(about, "AboutController", l.op);

  Button& back = ui::button(canvas, "BackBtn", "Back", {0.1f, 0.92f}, {160, 52});
  back.object().add<AudioSource>().clip = "click";
  auto& go = back.object().add<GoToMain>();
  // SceneController is not made here; it is looked up by name while the screen is built, so it has
  // to be in the world by then.
  go.managescenes = ObjectRef(w.find("SceneController"));
  back.bind(back.object(), "GoToMain", "LoadMain");
}

}  // namespace

Prefab author_screen() {
  Prefab p;
  p.name = "AuthorScreen";
  p.build = build;
  return p;
}

}  // namespace vx
