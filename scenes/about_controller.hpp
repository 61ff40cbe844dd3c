#pragma once
// The about screen: shows the title and version, and opens the developer's
// pages, web site and a support e-mail through the operating system.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class AboutController : public Behaviour {
 public:
  Ref<Text> titletext;
  // Settings: where the four link controls lead.
  std::string socialpage1;
  std::string socialpage2;
  std::string website;
  std::string supportmail;
  std::string supportsubject;

  void start() override;
  const Operations& operations() const override;

  void OpenSocial1();
  void OpenSocial2();
  void OpenWebsite();
  void OpenSupportMail();
};

// A mailto: address with the subject percent-encoded, so that no character
// of the subject can change what the address means.
std::string mail_address(const std::string& mail, const std::string& subject);

}  // namespace vx
