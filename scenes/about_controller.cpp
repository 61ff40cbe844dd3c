/*
 * Fills in the title line at start and turns each of the four link operations into one
 * open_address call; only the support mail needs its address built first, which mail_address does.
 */
#include "scenes/about_controller.hpp"

#include <cstdio>

#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& AboutController::operations() const {
  static const Operations ops = Operations::of<AboutController>(
      "AboutController", {{"OpenSocial1", &AboutController::OpenSocial1},
                          {"OpenSocial2", &AboutController::OpenSocial2},
                          {"OpenWebsite", &AboutController::OpenWebsite},
                          {"OpenSupportMail", &AboutController::OpenSupportMail}});
  return ops;
}

void AboutController::start() {
  if (Text* t = titletext.get()) t->text = TheVariables::Title + " " + TheVariables::Appversion;
}

void AboutController::OpenSocial1() { world().open_address(socialpage1); }
void AboutController::OpenSocial2() { world().open_address(socialpage2); }
void AboutController::OpenWebsite() { world().open_address(website); }
void AboutController::OpenSupportMail() {
  world().open_address(mail_address(supportmail, supportsubject));
}

std::string mail_address(const std::string& mail, const std::string& subject) {
  std::string out = "mailto:" + mail + "?subject=";
  // Going through unsigned char keeps bytes above 127 positive; as negative values they would
  // print as more than two hex digits.
  for (unsigned char c : subject) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Four characters hold the percent sign, two digits and the closing null: a space becomes
      // %20 and an ampersand %26.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace vx
