// The pictures of the start-up windows: the splash picture and the bulb of the Tip of the
// Day (the editors' shared ones), drawn once when the resources are registered.
#include "splash_wnd.h"
#include "velmora_app.h"

void velmora::RegisterStartupPictures() {
  // Drawn once a process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  editorkit::RegisterSplashPicture();
  editorkit::RegisterTipBulbPicture();
}
