#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A modal list of the maker's apps: each button opens the store's web page of the app it
// names; the close button brings the bottom banner back and hides the panel.
class PanelMore : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<PanelMore>& t);
  // `ButtonName` is the app's store identifier.
  void ClickMoreApp(std::string ButtonName);
  void CloseMoreApp();
  // Shows the panel over the menu; the bottom banner goes while it is open.
  void OpenMoreApp();
};
